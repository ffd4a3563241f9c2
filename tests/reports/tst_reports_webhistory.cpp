#include "app/kit/formatting.h"
#include "app/kit/navigator.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/site_blocking.h"
#include "app/reports/site_sheet.h"
#include "app/reports/usage_day_screen.h"
#include "app/reports/web_history_list.h"
#include "app/reports/web_history_model.h"
#include "app/reports/web_history_view.h"
#include "tests/reports/reports_fixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

QJsonObject webDay(const QJsonObject &domains, const QJsonObject &visits, const QJsonArray &browsed)
{
    return QJsonObject{{"day", ReportsFixture::dayKey(0)}, {"totalMin", 60}, {"apps", QJsonObject{{"chrome.exe", 60}}},
                       {"domains", domains}, {"visits", visits}, {"browsed", browsed}};
}

void editPolicy(ServiceFamilyState &state, const QJsonObject &web)
{
    QJsonObject pc = state.device(kPc);
    QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
    policy.insert(QStringLiteral("web"), web);
    pc.insert(QStringLiteral("policy"), policy);
    state.setDevice(pc);
}

SiteSheet *openSheet()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *sheet = top->findChild<SiteSheet *>())
            return sheet;
    }
    return nullptr;
}

SiteUsage siteWithTimes(const QList<int> &times)
{
    return SiteUsage{QStringLiteral("example.org"), int(times.size()), times, {QStringLiteral("example.org")}};
}

} // namespace

class TestReportsWebHistory : public QObject {
    Q_OBJECT
    ReportsFixture fx;
    std::unique_ptr<Navigator> navigator;

    UsageDayScreen *openWeb(bool byHour = true)
    {
        navigator = std::make_unique<Navigator>();
        navigator->resize(800, 900);
        auto *screen = new UsageDayScreen(fx.session(), kPc);
        navigator->push(screen);
        navigator->show();
        screen->setByHourMode(byHour);
        screen->setWebMode(true);
        waitFor([screen] { return screen->findChild<QWidget *>(QStringLiteral("webHistory")); });
        return screen;
    }
    static WebHistoryList *historyList(UsageDayScreen *screen)
    {
        return screen->findChild<WebHistoryList *>(QStringLiteral("webHistory.list"));
    }
    // The site's rows in the list, first to last.
    static QModelIndexList siteRows(UsageDayScreen *screen, const QString &site)
    {
        QModelIndexList found;
        WebHistoryList *list = historyList(screen);
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (!index.data(WebHistoryModel::HeaderRole).toBool() && index.data().toString() == site)
                found.append(index);
        }
        return found;
    }
    static QModelIndex siteRow(UsageDayScreen *screen, const QString &site)
    {
        const QModelIndexList rows = siteRows(screen, site);
        return rows.isEmpty() ? QModelIndex() : rows.first();
    }
    static void clickRow(UsageDayScreen *screen, const QModelIndex &index)
    {
        WebHistoryList *list = historyList(screen);
        QVERIFY(list && index.isValid());
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(fx.isValid());
    }
    void init() { QVERIFY(fx.start()); }
    void cleanup()
    {
        navigator.reset();
        fx.stop();
    }

    void sessionsOfASite()
    {
        const QList<VisitSession> sessions = visitSessions(siteWithTimes({600, 605, 615, 700}));
        QCOMPARE(sessions, (QList<VisitSession>{{600, 615}, {700, 700}}));
        SiteSheet sheet(siteWithTimes({600, 605, 615, 700}), true, {});
        sheet.ensureBuilt();
        QCOMPARE(labelText(&sheet, QStringLiteral("siteSheet.session0")), QStringLiteral("10:00 – 10:20"));
        QCOMPARE(labelText(&sheet, QStringLiteral("siteSheet.session0.duration")), formatShortDuration(20));
        QCOMPARE(labelText(&sheet, QStringLiteral("siteSheet.session1")), QStringLiteral("11:40"));
        QVERIFY(labelText(&sheet, QStringLiteral("siteSheet.session1.duration")).isEmpty());
        QVERIFY(!sheet.findChild<QLabel *>(QStringLiteral("siteSheet.members")));
    }

    void browsedChipAndList()
    {
        fx.usage().setDay(kPc, webDay({{"www.youtube.com", 4}, {"telemetry.example.net", 2}, {"api.game.io", 3}, {"ads.example.com", 1}},
                                      {{"www.youtube.com", QJsonArray{600, 605, 615, 700}}}, QJsonArray{"youtube.com"}));
        UsageDayScreen *screen = openWeb(false);
        auto *chip = screen->findChild<QPushButton *>(QStringLiteral("webHistory.chip"));
        QVERIFY(chip);
        QCOMPARE(chip->text(), usageReportText("showAll", {{"n", "3"}}));
        QVERIFY(!chip->isChecked());
        QAbstractItemModelTester tester(historyList(screen)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(siteRow(screen, "youtube.com").isValid());
        QVERIFY(!siteRow(screen, "game.io").isValid());
        QCOMPARE(siteRow(screen, "youtube.com").data(WebHistoryModel::SubtitleRole).toString(), QStringLiteral("10:00 – 11:40"));
        QCOMPARE(siteRow(screen, "youtube.com").data(WebHistoryModel::TrailingRole).toString(), currentCatalogue().reportVisitCount(4));

        chip->click();
        QVERIFY(waitFor([&] { return siteRow(screen, "game.io").isValid(); }));
        chip = screen->findChild<QPushButton *>(QStringLiteral("webHistory.chip"));
        QCOMPARE(chip->text(), usageReportText("onlyBrowsed", {{"n", "3"}}));
        QVERIFY(chip->isChecked());
        QCOMPARE(fx.usage().queries().size(), 1);
    }

    void nothingBrowsedUnderTheChip()
    {
        fx.usage().setDay(kPc, webDay({{"api.game.io", 3}}, {}, QJsonArray{"youtube.com"}));
        UsageDayScreen *screen = openWeb();
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("webHistory.chip")));
        QCOMPARE(labelText(screen, QStringLiteral("webHistory.noBrowsed")), usageReportText(QStringLiteral("noBrowsed")));
    }

    void byHourListsASiteInEachOfItsHours()
    {
        fx.usage().setDay(kPc, webDay({{"wikipedia.org", 2}, {"news.example.net", 5}},
                                      {{"wikipedia.org", QJsonArray{598, 601}}}, QJsonArray()));
        UsageDayScreen *screen = openWeb();
        auto *chart = screen->findChild<HourlyUsageChart *>();
        QVERIFY(chart);
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("webHistory.chip")));
        WebHistoryList *list = historyList(screen);
        QVERIFY(list);
        QCOMPARE(chart->sectionView(), list);
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndexList wiki = siteRows(screen, "wikipedia.org");
        QCOMPARE(wiki.size(), 2);
        QCOMPARE(wiki.at(0).data(WebHistoryModel::HourRole).toInt(), 10); // latest first
        QCOMPARE(wiki.at(0).data(WebHistoryModel::SubtitleRole).toString(), QStringLiteral("10:01"));
        QCOMPARE(wiki.at(1).data(WebHistoryModel::HourRole).toInt(), 9);
        QCOMPARE(chart->findChild<QWidget *>(QStringLiteral("hourChart.bar9"))->property("barHeight").toDouble(), 72.0);
        QCOMPARE(chart->findChild<QWidget *>(QStringLiteral("hourChart.bar10"))->property("barHeight").toDouble(), 72.0);
        const WebHistoryModel *model = list->historyModel();
        const QModelIndex header9 = model->index(model->headerRow(9));
        QCOMPARE(header9.data().toString(), hourRangeLabel(9));
        QCOMPARE(header9.data(WebHistoryModel::TitleRole).toString(), usageReportText("sites", {{"n", "1"}}));
        QVERIFY(model->headerRow(10) < model->headerRow(9));
        // The site without times closes the list under "time unknown".
        const int unknown = model->headerRow(-1);
        QCOMPARE(unknown, model->rowCount() - 2);
        QCOMPARE(model->index(unknown).data().toString(), usageReportText(QStringLiteral("noTime")));
        QCOMPARE(model->index(unknown + 1).data().toString(), QStringLiteral("example.net"));
        QCOMPARE(model->index(unknown + 1).data(WebHistoryModel::TrailingRole).toString(), currentCatalogue().reportVisitCount(5));
    }

    // A chosen hour brings its header to the top of the list.
    void choosingAnHourScrollsToItsHeader()
    {
        QJsonObject domains;
        QJsonObject visits;
        for (int i = 0; i < 40; ++i) {
            const QString host = QStringLiteral("site%1.example").arg(i);
            domains.insert(host, 1);
            visits.insert(host, QJsonArray{8 * 60 + i, 20 * 60 + i});
        }
        fx.usage().setDay(kPc, webDay(domains, visits, QJsonArray()));
        UsageDayScreen *screen = openWeb();
        WebHistoryList *list = historyList(screen);
        QVERIFY(list);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        const QModelIndex header8 = list->model()->index(list->historyModel()->headerRow(8), 0);
        QVERIFY(list->visualRect(header8).top() > list->viewport()->height());
        auto *chip = screen->findChild<QPushButton *>(QStringLiteral("hourChart.chip8"));
        QVERIFY(chip);
        chip->click();
        QVERIFY(chip->isChecked());
        QTRY_COMPARE(list->visualRect(header8).top(), 0);
        QCOMPARE(screen->findChild<HourlyUsageChart *>()->selectedHour(), std::optional<int>(8));
    }

    void blockIconAndButton()
    {
        QVERIFY(fx.startWith([](ServiceFamilyState &state) {
            editPolicy(state, QJsonObject{{"enabled", true}, {"level", "strict"},
                                          {"blockList", QJsonArray{"tiktok.com", "www.games.io"}},
                                          {"allowList", QJsonArray{"youtube.com"}}});
        }));
        fx.devices().playEveryDevice();
        fx.usage().setDay(kPc, webDay({{"www.tiktok.com", 4}, {"www.youtube.com", 2}, {"games.io", 1}, {"wikipedia.org", 1},
                                       {"www.facebook.com", 3}},
                                      {}, QJsonArray()));
        UsageDayScreen *screen = openWeb(false);
        auto blocked = [screen](const char *site) { return siteRow(screen, site).data(WebHistoryModel::BlockedRole).toBool(); };
        QVERIFY(blocked("tiktok.com"));
        QVERIFY(!blocked("youtube.com"));
        QVERIFY(!blocked("wikipedia.org"));
        QVERIFY(blocked("games.io")); // "www." is dropped when matching
        QVERIFY(blocked("facebook.com")); // by the strict level's category

        // On the list in exactly that text: no button.
        clickRow(screen, siteRow(screen, "tiktok.com"));
        QVERIFY(waitFor([] { return openSheet(); }));
        QVERIFY(!openSheet()->findChild<QPushButton *>(QStringLiteral("siteSheet.block")));
        openSheet()->close();
        QVERIFY(waitFor([] { return !openSheet(); }));
        // Listed only in another written form: the button stays.
        clickRow(screen, siteRow(screen, "games.io"));
        QVERIFY(waitFor([] { return openSheet(); }));
        QVERIFY(openSheet()->findChild<QPushButton *>(QStringLiteral("siteSheet.block")));
        QCOMPARE(labelText(openSheet(), QStringLiteral("siteSheet.count")), currentCatalogue().reportVisitCount(1));
        openSheet()->close();
        QVERIFY(waitFor([] { return !openSheet(); }));
        // Blocked only by a category: the button stays.
        clickRow(screen, siteRow(screen, "facebook.com"));
        QVERIFY(waitFor([] { return openSheet(); }));
        QVERIFY(openSheet()->findChild<QPushButton *>(QStringLiteral("siteSheet.block")));
        openSheet()->close();
    }

    void blockingSavesTheNewestPolicy()
    {
        QVERIFY(fx.startWith([](ServiceFamilyState &state) {
            editPolicy(state, QJsonObject{{"enabled", false}, {"blockList", QJsonArray{"a.com", "b.com", "a.com"}}});
        }));
        fx.usage().setDay(kPc, webDay({{"www.tiktok.com", 4}}, {}, QJsonArray()));
        UsageDayScreen *screen = openWeb(false);
        QVERIFY(siteRow(screen, "tiktok.com").isValid());
        // A limit pushed while the report is open.
        QJsonObject pushed = fx.service().state().device(kPc);
        QJsonObject policy = pushed.value(QLatin1String("policy")).toObject();
        policy.insert(QStringLiteral("dailyLimitMin"), 45);
        pushed.insert(QStringLiteral("policy"), policy);
        QVERIFY(fx.push(QJsonObject{{"t", "device"}, {"device", pushed}}));
        QCOMPARE(fx.session().store().state().device(kPc)->policy.dailyLimitMin, 45);

        clickRow(screen, siteRow(screen, "tiktok.com"));
        QVERIFY(waitFor([] { return openSheet(); }));
        openSheet()->findChild<QPushButton *>(QStringLiteral("siteSheet.block"))->click();
        QVERIFY(waitFor([] { return !openSheet(); }));
        QVERIFY(waitFor([this] { return !fx.devices().policies(kPc).isEmpty(); }));
        const QJsonObject saved = fx.devices().policies(kPc).last();
        const QJsonObject web = saved.value(QLatin1String("web")).toObject();
        QCOMPARE(web.value(QLatin1String("enabled")).toBool(), true);
        QCOMPARE(web.value(QLatin1String("blockList")).toArray(), (QJsonArray{"a.com", "b.com", "tiktok.com"}));
        QCOMPARE(saved.value(QLatin1String("dailyLimitMin")).toInt(), 45);
        QVERIFY(!navigator->findChild<QWidget *>(QStringLiteral("snackBar")));
    }

    void refusedSaveIsShown()
    {
        fx.devices().setMode(ChildDevicePlayer::Mode::refuse);
        fx.devices().setRefusal(409, QStringLiteral("rejected"));
        fx.usage().setDay(kPc, webDay({{"www.tiktok.com", 4}}, {}, QJsonArray()));
        UsageDayScreen *screen = openWeb(false);
        clickRow(screen, siteRow(screen, "tiktok.com"));
        QVERIFY(waitFor([] { return openSheet(); }));
        openSheet()->findChild<QPushButton *>(QStringLiteral("siteSheet.block"))->click();
        QVERIFY(waitFor([this] {
            auto *text = navigator->findChild<QLabel *>(QStringLiteral("snackBarText"));
            return text && text->isVisible() && !text->text().isEmpty();
        }));
    }
};

QTEST_MAIN(TestReportsWebHistory)
#include "tst_reports_webhistory.moc"
