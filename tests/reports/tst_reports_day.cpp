/*
 * Exercises the one-day usage screen against the fixture's service, from the request it sends to
 * the rows, notes and errors it shows. A test first stores a day's JSON or a fault with
 * fx.usage(), then calls open(), waits for the load, and reads widgets by object name or rows
 * through the list's model. The recorded queries show when the screen made a request and when it
 * managed without one. The fixture and the navigator are shared members, started and torn down
 * around each test by init() and cleanup().
 */
#include "app/kit/formatting.h"
#include "app/kit/navigator.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/history_text.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/app_usage_list.h"
#include "app/reports/app_usage_model.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/usage_day_screen.h"
#include "tests/reports/reports_fixture.h"
#include "tests/service/store_edits.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");
const QString kIphone = QStringLiteral("dev-iphone");

// The total is fixed at 75 minutes whatever the apps add up to, so a test should not expect the
// two to match. Entries in `more` are inserted last and replace a default with the same key.
QJsonObject appsDay(const QString &key, const QJsonObject &apps, const QJsonObject &more = {})
{
    QJsonObject day{{"day", key}, {"totalMin", 75}, {"apps", apps}};
    for (auto it = more.begin(); it != more.end(); ++it)
        day.insert(it.key(), it.value());
    return day;
}

// Produces one entry for each of the 24 hours, with 0 for an hour missing from the map, so the
// position in the array is the hour.
QJsonArray hours(const QMap<int, int> &values)
{
    QJsonArray list;
    for (int h = 0; h < 24; ++h)
        list.append(values.value(h));
    return list;
}

} // namespace

// Needed for the allApps column, where an absent figure and a figure of 0 are different cases.
Q_DECLARE_METATYPE(std::optional<int>)

class TestReportsDay : public QObject {
    Q_OBJECT
    ReportsFixture fx;
    // Declared after the fixture so that it is destroyed first, because the pushed screen is built
    // on the fixture's session. open() replaces it, so a screen pointer from an earlier open()
    // must not be used afterwards.
    std::unique_ptr<Navigator> navigator;

    // Returns as soon as the window is shown and pending events have run, without waiting for the
    // reply. Call settled() before looking at results; slowerEarlierReplyIsNeverShown() relies on
    // getting the screen back while its load is still running. Without a day the screen picks
    // today.
    UsageDayScreen *open(const QString &device, std::optional<QDate> day = std::nullopt)
    {
        navigator = std::make_unique<Navigator>();
        navigator->resize(800, 900);
        auto *screen = new UsageDayScreen(fx.session(), device, day);
        navigator->push(screen);
        navigator->show();
        QCoreApplication::processEvents();
        return screen;
    }
    static bool settled(UsageDayScreen *screen)
    {
        // Judges by the loading widget being gone, which is also the case after a failed load.
        // True therefore means that the load ended, not that there is data.
        return waitFor([screen] { return !screen->findChild<QWidget *>(QStringLiteral("usageDay.loading")); });
    }
    static AppUsageList *appList(UsageDayScreen *screen)
    {
        // Null while the screen shows no app list, for example after a load that failed.
        return screen->findChild<AppUsageList *>(QStringLiteral("usageDay.appList"));
    }
    // A role of the app list's row; empty without the list or the row.
    static QString appRow(UsageDayScreen *screen, int row, int role = Qt::DisplayRole)
    {
        // Looks the list up again on every call, so a wait can poll this while the screen rebuilds
        // its content without holding a pointer to a list that has been replaced.
        AppUsageList *list = appList(screen);
        return list ? list->model()->index(row, 0).data(role).toString() : QString();
    }
    // The row of the n-th app under an hour's header, -1 when there is none.
    static int appInHour(UsageDayScreen *screen, int hour, int n)
    {
        AppUsageList *list = appList(screen);
        const int header = list ? list->usageModel()->headerRow(hour) : -1;
        // Apps follow their hour's header directly. With the hour 10 header at row 0 and two apps,
        // n = 1 gives row 2, while n = 2 lands on the next hour's header at row 3 and is rejected
        // by the header check below.
        const int row = header + 1 + n;
        if (header < 0 || row >= list->model()->rowCount() || list->usageModel()->rows().at(row).header)
            return -1;
        return row;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Moves the standard paths to test locations, so it has to run before anything reads or
        // writes settings there.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(fx.isValid());
    }
    void init()
    {
        // Gives the iPhone one named group and an all-apps figure of 0, which is a reported zero
        // rather than a missing one. iphoneShowsNotesAndNoChoices() expects the group's name in
        // the coverage text.
        QJsonObject status{{"iosGroups", QJsonArray{QJsonObject{{"id", "g1"}, {"name", "Games"}}}},
                           {"iosDiag", QJsonObject{{"usage", QJsonObject{{"allApps", 0}}}}}};
        QVERIFY(fx.start({iphoneJson(kIphone, status)}));
    }
    void cleanup()
    {
        // The screen works on the fixture's session, so it has to go before the service stops.
        navigator.reset();
        fx.stop();
    }

    void opensTodayAppsByHour()
    {
        // Hour 9 has both a reported hour total and app minutes, while hour 10 has app minutes
        // alone (20 and 25). This covers both sources of a bar's height in one day.
        fx.usage().setDay(kPc, appsDay(ReportsFixture::dayKey(0), {{"code.exe", 50}, {"chrome.exe", 25}},
                                       {{"appHours", QJsonObject{{"code.exe", QJsonObject{{"9", 30}, {"10", 20}}},
                                                                 {"chrome.exe", QJsonObject{{"10", 25}}}}},
                                        {"hourMin", hours({{9, 30}})}}));
        UsageDayScreen *screen = open(kPc);
        QCOMPARE(screen->selectedDay(), QDate::currentDate());
        QVERIFY(settled(screen));
        QVERIFY(screen->byHourMode());
        QVERIFY(!screen->webMode());
        // A single day is asked for as a range whose two ends are the same key. The list of days
        // with activity is a separate request, made once for the device.
        QCOMPARE(fx.usage().queries().first(), (UsagePlayer::Query{kPc, ReportsFixture::dayKey(0), ReportsFixture::dayKey(0)}));
        QCOMPARE(fx.usage().daysQueries(), QStringList{kPc});
        auto *chart = screen->findChild<HourlyUsageChart *>();
        QVERIFY(chart);
        // hourMin where set (hour 9), else the largest app minutes (hour 10: 25).
        QCOMPARE(chart->findChild<QWidget *>(QStringLiteral("hourChart.bar9"))->property("barHeight").toDouble(), 72.0);
        // The largest hour is the 30 minutes at 9:00, so it fills the bar, and hour 10 gets 25 *
        // 66 / 30 + 6 = 61 px.
        QCOMPARE(chart->findChild<QWidget *>(QStringLiteral("hourChart.bar10"))->property("barHeight").toDouble(), 25 * 66.0 / 30 + 6);
        AppUsageList *list = appList(screen);
        QVERIFY(list);
        QCOMPARE(chart->sectionView(), list);
        // Checks the model's consistency now and again on each change it signals, and reports a
        // breach as a test failure.
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const AppUsageModel *model = list->usageModel();
        QVERIFY(model->headerRow(10) < model->headerRow(9)); // latest first
        // A used time appears in the title just for hour 9, which has a reported total. For hour
        // 10 the 25 minutes come from the largest app, so its title gives the app count alone.
        QCOMPARE(model->index(model->headerRow(9)).data(AppUsageModel::TitleRole).toString(),
                 usageReportText("used", {{"m", formatShortDuration(30)}}) + QStringLiteral(" · ") + usageReportText("apps", {{"n", "1"}}));
        QCOMPARE(model->index(model->headerRow(10)).data(AppUsageModel::TitleRole).toString(), usageReportText("apps", {{"n", "2"}}));
        QCOMPARE(appRow(screen, appInHour(screen, 10, 0)), QStringLiteral("Google Chrome"));
        QCOMPARE(appRow(screen, appInHour(screen, 10, 0), AppUsageModel::DurationRole), formatShortDuration(25));
        // Under an hour header a row's share is measured against the 60 minutes of that hour. In
        // the list of all apps further down it is measured against the longest app, so 25 of 50
        // gives 0.5.
        QCOMPARE(model->index(appInHour(screen, 10, 0)).data(AppUsageModel::FractionRole).toDouble(), 25 / 60.0);
        QCOMPARE(appRow(screen, appInHour(screen, 10, 1)), QStringLiteral("Visual Studio Code"));
        QCOMPARE(appInHour(screen, 10, 2), -1);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("usageDay.apps"))->isVisible());

        // A mode change rebuilds without a request.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("usageDay.all")), Qt::LeftButton);
        QVERIFY(!screen->byHourMode());
        QVERIFY(!screen->findChild<HourlyUsageChart *>());
        QCOMPARE(appRow(screen, 0), QStringLiteral("Visual Studio Code"));
        QCOMPARE(appRow(screen, 1), QStringLiteral("Google Chrome"));
        QCOMPARE(appList(screen)->model()->index(1, 0).data(AppUsageModel::FractionRole).toDouble(), 0.5);
        QCOMPARE(labelText(screen, QStringLiteral("usageDay.total.value")), formatShortDuration(75));
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("usageDay.web"))->text().endsWith(currentCatalogue().reportWebsites()));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("usageDay.web")), Qt::LeftButton);
        QVERIFY(screen->webMode());
        // Lets a request that the mode change might have queued go out, so that the count below
        // would reveal it.
        QCoreApplication::processEvents();
        QCOMPARE(fx.usage().queries().size(), 1);
    }

    void windowsWithoutHoursShowsTheOldAgentNote()
    {
        // There is app usage but no appHours, so no chart can be built and the screen explains
        // this with a note above a plain list. An app with 0 minutes is still listed, as under one
        // minute and with a share of 0.
        fx.usage().setDay(kPc, appsDay(ReportsFixture::dayKey(0), {{"winword.exe", 40}, {"idle.exe", 0}}));
        UsageDayScreen *screen = open(kPc);
        QVERIFY(settled(screen));
        QCOMPARE(labelText(screen, QStringLiteral("usageDay.oldAgent")), usageReportText(QStringLiteral("oldAgent")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("usageDay.total")));
        QAbstractItemModelTester tester(appList(screen)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(appRow(screen, 0), QStringLiteral("Word"));
        QCOMPARE(appRow(screen, 0, AppUsageModel::DurationRole), formatShortDuration(40));
        QCOMPARE(appRow(screen, 1, AppUsageModel::DurationRole), currentCatalogue().reportUnderOneMinute());
        QCOMPARE(appList(screen)->model()->index(1, 0).data(AppUsageModel::FractionRole).toDouble(), 0.0);
        QVERIFY(!screen->findChild<HourlyUsageChart *>());
    }

    // A status push naming an installed app renames its row in place: the
    // same list, the same scroll position, no request.
    void pushedNamesChangeTheListInPlace()
    {
        QJsonObject apps;
        // Minutes run from 100 down to 61 without ties, which fixes the order: tool00.exe is the
        // longest and takes row 0, the row that is renamed below.
        for (int i = 0; i < 40; ++i)
            apps.insert(QStringLiteral("tool%1.exe").arg(i, 2, 10, QLatin1Char('0')), 100 - i);
        fx.usage().setDay(kPc, appsDay(ReportsFixture::dayKey(0), apps));
        UsageDayScreen *screen = open(kPc);
        QVERIFY(settled(screen));
        AppUsageList *list = appList(screen);
        QVERIFY(list);
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->model()->rowCount(), 40);
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0); // once laid out
        // A position in the middle differs from both ends, so a list that was rebuilt and jumped
        // to the top would be noticed.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        const int scrolled = list->verticalScrollBar()->value();

        // Starts from the device's present status and adds one key, so that the pushed status
        // differs from it in the installed apps alone.
        QJsonObject status = fx.devices().status(kPc);
        status.insert(QStringLiteral("installedApps"),
                      QJsonArray{QJsonObject{{"id", "tool00.exe"}, {"name", "Drawing Board"}, {"process", "tool00.exe"}}});
        QVERIFY(fx.push(QJsonObject{{"t", "status"}, {"deviceId", kPc}, {"status", status}}));
        QVERIFY(waitFor([screen] { return appRow(screen, 0) == QStringLiteral("Drawing Board"); }));
        // The same pointer proves that the row changed inside the existing list and not in a newly
        // built one.
        QCOMPARE(appList(screen), list);
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        QCOMPARE(appRow(screen, 0, AppUsageModel::DurationRole), formatShortDuration(100));
        QCOMPARE(fx.usage().queries().size(), 1);
    }

    void iphoneShowsNotesAndNoChoices()
    {
        fx.usage().setDay(kIphone, appsDay(ReportsFixture::dayKey(1), {{"g1", 45}}));
        UsageDayScreen *screen = open(kIphone, QDate::currentDate().addDays(-1));
        QVERIFY(settled(screen));
        // The choices exist on an iPhone but are hidden, so the test finds them and checks
        // visibility instead of expecting no widget.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("usageDay.apps"))->isVisible());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("usageDay.byHour"))->isVisible());
        QLabel *note = screen->findChild<QLabel *>(QStringLiteral("usageDay.iosNote"));
        QVERIFY(note);
        QCOMPARE(note->text(), historyNoteText());
        QWidget *total = screen->findChild<QWidget *>(QStringLiteral("usageDay.total"));
        QTRY_VERIFY(note->mapTo(screen, QPoint()).y() < total->mapTo(screen, QPoint()).y()); // once laid out

        // No usage was stored for today, so the screen moves from the note above the total to the
        // coverage text, followed by a blank line and the same note.
        screen->selectDay(QDate::currentDate()); // nothing reported
        QVERIFY(settled(screen));
        const ChildDevice *iphone = fx.session().store().state().device(kIphone);
        QCOMPARE(labelText(screen, QStringLiteral("usageDay.coverage")),
                 historyCoverageText(*iphone) + QStringLiteral("\n\n") + historyNoteText());
        QVERIFY(historyCoverageText(*iphone).contains(QStringLiteral("Games")));
    }

    void coverageOfAnEmptyIphoneDay_data()
    {
        QTest::addColumn<std::optional<int>>("allApps");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("text");
        // The cases turn on the all-apps figure: absent, exactly 0, or above 0 but below the
        // 15-minute step, such as 12. The first two must not be merged, and at 0 the text also
        // depends on whether groups exist, whose names are then joined with a comma.
        QTest::newRow("no figure") << std::optional<int>() << true << historyText("histNoneApps");
        QTest::newRow("nothing counted, groups") << std::optional<int>(0) << true
                                                 << historyText("histGroupsOnly").replace("{groups}", "Games, Social");
        QTest::newRow("nothing counted, no groups") << std::optional<int>(0) << false << historyText("histNoCount");
        QTest::newRow("under a step") << std::optional<int>(12) << true << historyText("histUnder15");
    }
    void coverageOfAnEmptyIphoneDay()
    {
        QFETCH(std::optional<int>, allApps);
        QFETCH(bool, groups);
        QFETCH(QString, text);
        // Edits the stored device before the screen opens, so that the screen reads these values.
        // Clearing the groups first removes the one that init() supplied, which the case without
        // groups needs.
        editDevice(fx.session().store(), kIphone, [&](ChildDevice &d) {
            d.status.iosAllAppsUsage = allApps;
            d.status.iosGroups.clear();
            if (groups)
                d.status.iosGroups = {IosGroup{"g1", "Games"}, IosGroup{"g2", "Social"}};
        });
        UsageDayScreen *screen = open(kIphone);
        QVERIFY(settled(screen));
        QCOMPARE(labelText(screen, QStringLiteral("usageDay.coverage")), text + QStringLiteral("\n\n") + historyNoteText());
    }

    void failedLoadShowsTheFailureText()
    {
        // Has to be queued before open(), since opening the screen sends the request. It is used
        // up by that load, so the day chosen later loads normally.
        fx.usage().queueFault({0, 0, true});
        UsageDayScreen *screen = open(kPc);
        QVERIFY(settled(screen));
        // What failed, then the failure's own text.
        const QString failed = currentCatalogue().reportLoadFailed() + QStringLiteral("\n");
        QVERIFY(labelText(screen, QStringLiteral("usageDay.error")).startsWith(failed));
        QVERIFY(labelText(screen, QStringLiteral("usageDay.error")).size() > failed.size());
        // Choosing a day loads again.
        fx.usage().setDay(kPc, appsDay(ReportsFixture::dayKey(1), {{"code.exe", 5}}));
        screen->selectDay(QDate::currentDate().addDays(-1));
        QVERIFY(settled(screen));
        QVERIFY(labelText(screen, QStringLiteral("usageDay.error")).isEmpty());
        QCOMPARE(appRow(screen, 0), QStringLiteral("Visual Studio Code"));
    }

    void emptyDayShowsNoData()
    {
        // Nothing is stored for this day, so the load succeeds with no usage and the text names
        // the day, the month and the device.
        UsageDayScreen *screen = open(kPc, QDate::currentDate().addDays(-3));
        QVERIFY(settled(screen));
        const QDate d = QDate::currentDate().addDays(-3);
        QCOMPARE(labelText(screen, QStringLiteral("usageDay.noData")),
                 currentCatalogue().dailyLogEmpty(d.day(), d.month(), currentCatalogue().commonAppWord(),
                                                  fx.session().store().state().device(kPc)->name));
    }

    void slowerEarlierReplyIsNeverShown()
    {
        fx.usage().setDay(kPc, appsDay(ReportsFixture::dayKey(0), {{"code.exe", 50}}));
        fx.usage().setDay(kPc, appsDay(ReportsFixture::dayKey(5), {{"winword.exe", 50}}));
        // Holds back the reply for the day opened first, so that it arrives after the reply for
        // the day selected second.
        fx.usage().setFaultForFrom(ReportsFixture::dayKey(5), {600, 0, false});
        UsageDayScreen *screen = open(kPc, QDate::currentDate().addDays(-5));
        // The first request must have reached the service before the day changes; otherwise there
        // would be no late reply to ignore.
        QVERIFY(waitFor([this] { return fx.usage().queries().size() == 1; }));
        screen->setByHourMode(false);
        screen->selectDay(QDate::currentDate());
        QVERIFY(waitFor([screen] { return appRow(screen, 0) == QStringLiteral("Visual Studio Code"); }));
        // The wait is longer than the 600 ms delay, so the outdated reply has come in by the time
        // the row and the selected day are checked again.
        QTest::qWait(900); // the earlier day's reply arrives now
        QCOMPARE(appRow(screen, 0), QStringLiteral("Visual Studio Code"));
        QCOMPARE(screen->selectedDay(), QDate::currentDate());
    }

    void anotherDeviceLoadsTheSameDay()
    {
        UsageDayScreen *screen = open(kPc, QDate::currentDate().addDays(-4));
        QVERIFY(settled(screen));
        // Changing the device keeps the chosen day and repeats both requests, the usage for that
        // day and the days with activity, for the new device.
        screen->setDevice(kPhone);
        QVERIFY(waitFor([this] { return fx.usage().queries().size() == 2; }));
        QCOMPARE(fx.usage().queries().last(), (UsagePlayer::Query{kPhone, ReportsFixture::dayKey(4), ReportsFixture::dayKey(4)}));
        QVERIFY(waitFor([this] { return fx.usage().daysQueries().size() == 2; }));
        QCOMPARE(fx.usage().daysQueries().last(), kPhone);
        QCOMPARE(screen->selectedDay(), QDate::currentDate().addDays(-4));
    }

    void activityDaysMarkTheStrip()
    {
        fx.usage().setActivity(kPc, QJsonObject{{"usage", QJsonArray{ReportsFixture::dayKey(1)}}});
        UsageDayScreen *screen = open(kPc);
        // The set of days is an empty optional until its reply arrives. It comes from a request of
        // its own, so settled() would be the wrong thing to wait for.
        QVERIFY(waitFor([screen] { return screen->usageDays().has_value(); }));
        QCOMPARE(*screen->usageDays(), QSet<QString>{ReportsFixture::dayKey(1)});
    }
};

QTEST_MAIN(TestReportsDay)
#include "tst_reports_day.moc"
