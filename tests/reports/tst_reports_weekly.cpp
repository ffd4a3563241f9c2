#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/home/usage_tab_page.h"
#include "app/kit/formatting.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/retry_message.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/l10n/text_tables.h"
#include "app/reports/app_usage_list.h"
#include "app/reports/app_usage_model.h"
#include "app/reports/seven_day_chart.h"
#include "app/reports/usage_day_screen.h"
#include "app/reports/weekly_usage.h"
#include "app/reports/weekly_usage_tab.h"
#include "tests/reports/reports_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <ctime>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");

QJsonObject usageDay(const QString &key, int total, const QJsonObject &apps = {}, const QJsonObject &domains = {},
                     const QJsonArray &browsed = {})
{
    QJsonObject day{{"day", key}, {"totalMin", total}, {"apps", apps}, {"domains", domains}};
    if (!browsed.isEmpty())
        day.insert(QStringLiteral("browsed"), browsed);
    return day;
}

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

UsageDayScreen *openedDayScreen()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *screen = top->findChild<UsageDayScreen *>())
            return screen;
    }
    return nullptr;
}

// Changes the PC's policy in the family the double serves.
void editPolicy(ServiceFamilyState &state, const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject pc = state.device(kPc);
    QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
    edit(policy);
    pc.insert(QStringLiteral("policy"), policy);
    state.setDevice(pc);
}

bool subDomainOfBlockedIsMarked()
{
    DevicePolicy policy;
    policy.web.enabled = true;
    policy.web.blockList = {QStringLiteral("co.uk")};
    UsageDay day = emptyUsageDay(ReportsFixture::dayKey(0));
    day.totalMin = 5;
    day.domains = {{QStringLiteral("www.bbc.co.uk"), 3}};
    const WeeklyUsage week = summarizeWeeklyUsage({day}, QDate::currentDate(), policy);
    return week.blockedSites.contains(QStringLiteral("bbc.co.uk")); // a sub-domain of a blocked domain
}

} // namespace

class TestReportsWeekly : public QObject {
    Q_OBJECT
    ReportsFixture fx;

    struct Shown {
        std::unique_ptr<Navigator> navigator;
        HomeScreen *home = nullptr;
        WeeklyUsageTab *tab = nullptr;
    };
    // The home screen as the app shows it, on the usage tab of `device`.
    Shown showHome(const QString &device = kPc, int width = 1200)
    {
        Shown s;
        fx.session().store().selectDevice(device);
        s.navigator = std::make_unique<Navigator>();
        s.navigator->resize(width, 900);
        s.home = new HomeScreen(fx.session());
        s.navigator->push(s.home);
        s.navigator->show();
        s.home->selectTab(int(HomeTab::usage));
        QCoreApplication::processEvents();
        s.tab = s.home->findChild<WeeklyUsageTab *>();
        return s;
    }
    bool loaded(WeeklyUsageTab *tab)
    {
        return waitFor([tab] { return tab && tab->findChild<QWidget *>(QStringLiteral("weeklyUsage.content")); });
    }
    QStringList rowTexts(QWidget *root, const QString &list)
    {
        QStringList texts;
        for (int i = 0; i < 5; ++i) {
            if (auto *label = root->findChild<QLabel *>(QStringLiteral("%1.row%2").arg(list).arg(i)))
                texts.append(label->text());
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
        setZone("UTC");
        QVERIFY(fx.isValid());
    }
    void init() { QVERIFY(fx.start()); }
    void cleanup() { fx.stop(); }

    void loadsFourteenDaysOnce()
    {
        Shown s = showHome();
        QVERIFY(s.tab);
        QVERIFY(loaded(s.tab));
        QCOMPARE(fx.usage().queries(),
                 (QList<UsagePlayer::Query>{{kPc, ReportsFixture::dayKey(13), ReportsFixture::dayKey(0)}}));
    }

    void summaryAgainstLimits()
    {
        const QDate today = QDate::currentDate();
        // Today's weekday has a limit of 30, the other days the daily 120.
        QVERIFY(fx.startWith([&](ServiceFamilyState &state) {
            editPolicy(state, [&](QJsonObject &policy) {
                policy.insert(QStringLiteral("dailyLimitMin"), 120);
                policy.insert(QStringLiteral("weeklyLimitsMin"), QJsonObject{{QString::number(today.dayOfWeek()), 30}});
            });
        }));
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(0), 45, {{"C:\\Games\\minecraft.exe", 45}}));
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(3), 55, {{"C:\\WINDOWS\\Explorer.EXE", 50}, {"code.exe", 5}}));
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(8), 40));
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(14), 500)); // outside both weeks

        Shown s = showHome();
        QVERIFY(loaded(s.tab));
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.total")), formatShortDuration(100));
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.average")), currentCatalogue().reportDailyAverage(formatShortDuration(14)));
        auto *badge = s.tab->findChild<WeekChangeBadge *>(QStringLiteral("weekBadge"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), currentCatalogue().reportChangeVsLastWeek(QStringLiteral("▲"), 150));
        QCOMPARE(s.tab->findChild<QWidget *>(QStringLiteral("weekChart.bars"))->property("scaleTop").toInt(), 120);
        QWidget *todayColumn = s.tab->findChild<QWidget *>(QStringLiteral("weekChart.day6"));
        QCOMPARE(todayColumn->property("barHeight").toDouble(), 45 * 140.0 / 120);
        QCOMPARE(todayColumn->property("limitHeight").toDouble(), 30 * 140.0 / 120);
        QCOMPARE(todayColumn->property("barColour").toString(), currentTheme().overLimit.name());
        QWidget *other = s.tab->findChild<QWidget *>(QStringLiteral("weekChart.day3"));
        QCOMPARE(other->property("limitHeight").toDouble(), 138.0); // kept under the top
        QCOMPARE(other->property("barHeight").toDouble(), 55 * 140.0 / 120);
        QCOMPARE(other->property("barColour").toString(), currentTheme().tealGreen.name());
        QCOMPARE(s.tab->findChild<QWidget *>(QStringLiteral("weekChart.day5"))->property("barHeight").toDouble(), 0.0);
        // Explorer is left out; names are display names.
        QCOMPARE(rowTexts(s.tab, QStringLiteral("weeklyUsage.apps")), (QStringList{"Minecraft", "Visual Studio Code"}));
    }

    void noUsageTextEvenWithLimits()
    {
        QVERIFY(fx.startWith([](ServiceFamilyState &state) {
            editPolicy(state, [](QJsonObject &policy) { policy.insert(QStringLiteral("dailyLimitMin"), 60); });
        }));
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(9), 80));
        Shown s = showHome();
        QVERIFY(loaded(s.tab));
        QCOMPARE(labelText(s.tab, QStringLiteral("weekChart.noUsage")), currentCatalogue().reportNoDataSevenDays());
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.none")), currentCatalogue().reportNoDataSevenDays());
        QVERIFY(!s.tab->findChild<QWidget *>(QStringLiteral("weekChart.day0")));
        // Only the previous week had usage: the badge still compares.
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.total")), formatShortDuration(0));
        QVERIFY(s.tab->findChild<WeekChangeBadge *>(QStringLiteral("weekBadge")));
    }

    void blockedSitesMarked()
    {
        QVERIFY(fx.startWith([](ServiceFamilyState &state) {
            editPolicy(state, [](QJsonObject &policy) {
                policy.insert(QStringLiteral("web"),
                              QJsonObject{{"enabled", true}, {"level", "light"},
                                          {"blockList", QJsonArray{"tiktok.com", "games.example.org", "youtube.com"}},
                                          {"allowList", QJsonArray{"youtube.com"}}});
            });
        }));
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(0), 30, {},
                                        {{"www.tiktok.com", 40}, {"www.youtube.com", 30}, {"wikipedia.org", 20},
                                         {"i.ytimg.com", 90}, {"play.games.example.org", 5}}));
        // A day with a browsed set counts only the sites in it.
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(1), 30, {}, {{"wikipedia.org", 7}, {"news.example.net", 9}},
                                        QJsonArray{"wikipedia.org"}));
        Shown s = showHome();
        QVERIFY(loaded(s.tab));
        QCOMPARE(rowTexts(s.tab, QStringLiteral("weeklyUsage.sites")),
                 (QStringList{"⛔ tiktok.com", "youtube.com", "wikipedia.org", "example.org"}));
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.sites.row2.value")),
                 textTables::shared().text(QStringLiteral("min"), {{QStringLiteral("n"), QStringLiteral("27")}}));
        // example.org itself is not blocked: only its sub-domain games.example.org is.
        QVERIFY(!rowTexts(s.tab, QStringLiteral("weeklyUsage.sites")).contains(QStringLiteral("⛔ example.org")));
        // Under the sites, how their minutes are counted.
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.webEstimate")), currentCatalogue().reportWebTimeEstimateNote());
        QVERIFY(subDomainOfBlockedIsMarked());
    }
    void dayTapAndDetailsOpenTheDayReport()
    {
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(2), 30, {{"code.exe", 30}}));
        Shown s = showHome(kPc, 600);
        QVERIFY(loaded(s.tab));
        QWidget *column = s.tab->findChild<QWidget *>(QStringLiteral("weekChart.day4"));
        QVERIFY(column);
        s.tab->scrollArea()->ensureWidgetVisible(column);
        QTest::mouseClick(column, Qt::LeftButton);
        QVERIFY(waitFor([] { return openedDayScreen(); }));
        QCOMPARE(openedDayScreen()->selectedDay(), QDate::currentDate().addDays(-2));
        QVERIFY(waitFor([this] { return fx.usage().queries().size() == 2; }));
        QCOMPARE(fx.usage().queries().last(), (UsagePlayer::Query{kPc, ReportsFixture::dayKey(2), ReportsFixture::dayKey(2)}));
        openedDayScreen()->close();
        QVERIFY(waitFor([] { return !openedDayScreen(); }));

        auto *details = s.tab->findChild<QPushButton *>(QStringLiteral("weeklyUsage.details"));
        s.tab->scrollArea()->ensureWidgetVisible(details);
        QTest::mouseClick(details, Qt::LeftButton);
        QVERIFY(waitFor([] { return openedDayScreen(); }));
        QCOMPARE(openedDayScreen()->selectedDay(), QDate::currentDate());
        QVERIFY(waitFor([this] { return fx.usage().queries().size() == 3 && fx.usage().daysQueries().size() == 2; }));
        QTest::qWait(50); // the replies are in before the next test's double
        openedDayScreen()->close();
    }

    // A day without usage names its log in the words a sentence takes, in
    // the app's first language: "ứng dụng" for apps (not the capitalised
    // segment label), "truy cập web" for sites.
    void emptyDayReportNamesItsLog_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("kind");
        QTest::newRow("apps") << QString() << "usageDay.noData" << QStringLiteral("ứng dụng");
        QTest::newRow("web") << "usageDay.web" << "webHistory.noData" << QStringLiteral("truy cập web");
    }
    void emptyDayReportNamesItsLog()
    {
        QFETCH(QString, segment);
        QFETCH(QString, label);
        QFETCH(QString, kind);
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(2), 30, {{"code.exe", 30}}));
        Shown s = showHome(kPc, 600);
        QVERIFY(loaded(s.tab));
        auto *details = s.tab->findChild<QPushButton *>(QStringLiteral("weeklyUsage.details"));
        s.tab->scrollArea()->ensureWidgetVisible(details);
        QTest::mouseClick(details, Qt::LeftButton); // today, which has no usage
        QVERIFY(waitFor([] { return openedDayScreen(); }));
        UsageDayScreen *report = openedDayScreen();
        if (!segment.isEmpty())
            QTest::mouseClick(report->findChild<QPushButton *>(segment), Qt::LeftButton);
        QVERIFY(waitFor([&] { return !labelText(report, label).isEmpty(); }));
        const QDate today = QDate::currentDate();
        QCOMPARE(labelText(report, label), QStringLiteral("Ngày %1/%2 không có nhật ký %3 trên Minh's PC")
                                               .arg(today.day())
                                               .arg(today.month())
                                               .arg(kind));
        report->close();
        QVERIFY(waitFor([] { return !openedDayScreen(); }));
    }

    // The report opened from the tab follows the home screen to another
    // device: the same screen loads the same day for it, modes kept.
    void deviceSwitchReachesTheOpenDayReport_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("full page") << 600;
        QTest::newRow("dialog") << 1200;
    }
    void deviceSwitchReachesTheOpenDayReport()
    {
        QFETCH(int, width);
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(2), 30, {{"code.exe", 30}}));
        fx.usage().setDay(kPhone, usageDay(ReportsFixture::dayKey(2), 20, {{"com.whatsapp", 20}}));
        Shown s = showHome(kPc, width);
        QVERIFY(loaded(s.tab));
        s.tab->openDayUsage(QDate::currentDate().addDays(-2));
        QVERIFY(waitFor([] { return openedDayScreen(); }));
        UsageDayScreen *report = openedDayScreen();
        QVERIFY(waitFor([report] { return report->findChild<AppUsageList *>(); }));
        QTest::mouseClick(report->findChild<QPushButton *>(QStringLiteral("usageDay.all")), Qt::LeftButton);
        QVERIFY(!report->byHourMode());
        QCOMPARE(fx.usage().queries().size(), 2);

        fx.session().store().selectDevice(kPhone);
        QVERIFY(waitFor([this] { return fx.usage().queries().size() == 4 && fx.usage().daysQueries().size() == 2; }));
        QCOMPARE(openedDayScreen(), report);
        const QString day = ReportsFixture::dayKey(2);
        QVERIFY(fx.usage().queries().contains(UsagePlayer::Query{kPhone, day, day})); // the report's
        QCOMPARE(s.tab->deviceId(), kPhone);
        QCOMPARE(fx.usage().daysQueries().last(), kPhone);
        QCOMPARE(report->selectedDay(), QDate::currentDate().addDays(-2));
        QVERIFY(!report->byHourMode());
        QCOMPARE(labelText(report, QStringLiteral("topBarTitle")), currentCatalogue().reportUsageTimeFor(QStringLiteral("Lan")));
        QVERIFY(waitFor([report] {
            auto *list = report->findChild<AppUsageList *>();
            return list && list->model()->rowCount() == 1 && list->model()->index(0, 0).data(AppUsageModel::KeyRole) == "com.whatsapp";
        }));
        // The same device again hands nothing over.
        fx.session().store().selectDevice(kPhone);
        QTest::qWait(50);
        QCOMPARE(fx.usage().queries().size(), 4);
        report->close();
        QVERIFY(waitFor([] { return !openedDayScreen(); }));
    }

    void failedLoadOffersRetry()
    {
        fx.usage().queueFault({0, 409, false});
        fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(0), 30, {{"code.exe", 30}}));
        Shown s = showHome();
        QVERIFY(waitFor([&] { return s.tab->findChild<RetryMessage *>(QStringLiteral("weeklyUsage.retry")); }));
        auto *retry = s.tab->findChild<RetryMessage *>(QStringLiteral("weeklyUsage.retry"))->findChild<QAbstractButton *>();
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(loaded(s.tab));
        QCOMPARE(fx.usage().queries().size(), 2);
        QCOMPARE(labelText(s.tab, QStringLiteral("weeklyUsage.total")), formatShortDuration(30));
    }

    void daylightSavingWeekHasSevenCalendarDays()
    {
        setZone("Europe/Berlin"); // clocks went forward on 2026-03-29
        const QDate today(2026, 3, 30);
        WeeklyUsageTab tab(fx.session(), kPc, nullptr, today);
        QVERIFY(waitFor([this] { return !fx.usage().queries().isEmpty(); }));
        QCOMPARE(fx.usage().queries().first(), (UsagePlayer::Query{kPc, "2026-03-17", "2026-03-30"}));
        const WeeklyUsage week = summarizeWeeklyUsage({}, today, DevicePolicy{});
        QCOMPARE(week.thisWeek.first(), QDate(2026, 3, 24));
        QVERIFY(week.thisWeek.contains(QDate(2026, 3, 29)));
        QCOMPARE(week.lastWeek.first(), QDate(2026, 3, 17));
        QCOMPARE(week.lastWeek.last(), QDate(2026, 3, 23));
        setZone("UTC");
    }

    void pushedStatusKeepsTheTab()
    {
        for (int i = 0; i < 7; ++i)
            fx.usage().setDay(kPc, usageDay(ReportsFixture::dayKey(i), 30 + i,
                                            {{"code.exe", 10}, {"chrome.exe", 10}, {"excel.exe", 5}, {"zoom.exe", 5}}));
        Shown s = showHome(kPc, 1200);
        s.navigator->resize(1200, 420);
        QVERIFY(loaded(s.tab));
        QCoreApplication::processEvents();
        QScrollBar *bar = s.tab->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        QWidget *content = s.tab->findChild<QWidget *>(QStringLiteral("weeklyUsage.content"));
        QJsonObject status = fx.devices().status(kPc);
        status.insert(QStringLiteral("todayMin"), 99);
        QVERIFY(fx.push(QJsonObject{{"t", "status"}, {"deviceId", kPc}, {"status", status}}));
        QCoreApplication::processEvents();
        QCOMPARE(s.home->findChild<WeeklyUsageTab *>(), s.tab);
        QCOMPARE(s.tab->findChild<QWidget *>(QStringLiteral("weeklyUsage.content")), content);
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(fx.usage().queries().size(), 1);

        // Another device: the same tab loads that device's weeks once.
        fx.session().store().selectDevice(kPhone);
        QVERIFY(waitFor([this] { return fx.usage().queries().size() == 2; }));
        QCOMPARE(s.home->findChild<WeeklyUsageTab *>(), s.tab);
        QCOMPARE(fx.usage().queries().last().deviceId, kPhone);
        QCOMPARE(s.tab->deviceId(), kPhone);
        QTest::qWait(100);
        QCOMPARE(fx.usage().queries().size(), 2);
    }
};

QTEST_MAIN(TestReportsWeekly)
#include "tst_reports_weekly.moc"
