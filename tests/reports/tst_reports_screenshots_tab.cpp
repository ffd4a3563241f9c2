#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/home/screenshots_tab_page.h"
#include "app/kit/formatting.h"
#include "app/kit/navigator.h"
#include "app/l10n/current_catalogue.h"
#include "app/reports/screenshot_capture_status.h"
#include "app/reports/screenshot_hour_list.h"
#include "app/reports/screenshots_tab.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/family/screenshot_player.h"
#include "tests/support/screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <ctime>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

// Capture on for the PC, with the child program's capture state.
std::function<void(ServiceFamilyState &)> captureOn(const QString &shotsState = {})
{
    return [shotsState](ServiceFamilyState &state) {
        QJsonObject pc = state.device(kPc);
        QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
        policy.insert(QStringLiteral("screenshots"), QJsonObject{{"enabled", true}, {"intervalSec", 300}, {"retentionDays", 7}});
        pc.insert(QStringLiteral("policy"), policy);
        if (!shotsState.isEmpty()) {
            QJsonObject status = pc.value(QLatin1String("status")).toObject();
            status.insert(QStringLiteral("shotsState"), shotsState);
            pc.insert(QStringLiteral("status"), status);
        }
        state.setDevice(pc);
    };
}

} // namespace

class TestReportsScreenshotsTab : public QObject {
    Q_OBJECT
    ReportsFixture fx;
    std::unique_ptr<ScreenshotPlayer> shots;

    struct Shown {
        std::unique_ptr<Navigator> navigator;
        HomeScreen *home = nullptr;
        ScreenshotsTab *tab = nullptr;
    };
    // The home screen as the app shows it, on the screenshots tab of the PC.
    Shown showHome(int width = 1000)
    {
        Shown s;
        fx.session().store().selectDevice(kPc);
        s.navigator = std::make_unique<Navigator>();
        s.navigator->resize(width, 800);
        s.home = new HomeScreen(fx.session());
        s.navigator->push(s.home);
        s.navigator->show();
        s.home->selectTab(int(HomeTab::screenshots));
        QCoreApplication::processEvents();
        waitFor([&] { return s.home->findChild<ScreenshotsTab *>() != nullptr; });
        s.tab = s.home->findChild<ScreenshotsTab *>();
        return s;
    }
    // The tab as the home screen holds it now.
    static ScreenshotsTab *tab(Shown &s) { return s.home->findChild<ScreenshotsTab *>(); }
    static bool shown(Shown &s, const QString &name)
    {
        return waitFor([&] {
            auto *w = tab(s) ? tab(s)->findChild<QWidget *>(name) : nullptr;
            return w && w->isVisible();
        });
    }
    bool start(const std::function<void(ServiceFamilyState &)> &edit)
    {
        shots.reset();
        if (!fx.startWith(edit))
            return false;
        shots = std::make_unique<ScreenshotPlayer>(fx.service());
        return true;
    }
    QString message(QWidget *tab)
    {
        QLabel *label = nullptr;
        waitFor([&] { return (label = tab->findChild<QLabel *>(QStringLiteral("screenshots.message"))) != nullptr; });
        return label ? label->text() : QString();
    }
    static QDateTime todayAt(int h, int m, int back = 0)
    {
        return QDateTime(QDate::currentDate().addDays(-back), QTime(h, m));
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "UTC0");
        tzset();
        QVERIFY(fx.isValid());
        registerScreenshotsTab();
    }
    void cleanup()
    {
        shots.reset();
        fx.stop();
    }

    void offNoticeAloneWhileCaptureIsOff()
    {
        QVERIFY(start([](ServiceFamilyState &) {}));
        Shown s = showHome();
        QVERIFY(s.tab);
        QVERIFY(shown(s, QStringLiteral("screenshots.off")));
        QCOMPARE(tab(s)->findChild<QLabel *>(QStringLiteral("screenshots.off.title"))->text(),
                 currentCatalogue().screenshotsAreOff());
        auto *strip = tab(s)->findChild<QWidget *>(QStringLiteral("screenshots.strip"));
        QVERIFY(!strip || !strip->isVisible());
    }

    void dayByHourWithMarkedStrip()
    {
        QVERIFY(start(captureOn()));
        shots->addShots(kPc, 1, todayAt(0, 58), 3, 180);  // 00:58, 01:01, 01:04
        shots->addShot(kPc, 10, todayAt(0, 10, 2));        // two days back
        fx.usage().setActivity(kPc, QJsonObject{{"shots", QJsonArray{todayAt(0, 10, 2).toString("yyyy-MM-ddTHH")}}});
        Shown s = showHome();
        QVERIFY(waitFor([&] { return tab(s)->findChild<ScreenshotHourList *>(); }));
        auto *list = tab(s)->findChild<ScreenshotHourList *>();
        QCOMPARE(list->hours().groups, (QList<ShotHourGroup>{{2, 1, 0}, {1, 0, 2}}));
        QVERIFY(tab(s)->findChild<QPushButton *>(QStringLiteral("shotList.chip.01")));
        QVERIFY(shown(s, QStringLiteral("screenshots.hint")));
        QCOMPARE(list->caption(0), formatClockTime(todayAt(1, 4)));
        QVERIFY(waitFor([&] { return shots->imageOrder().size() == 3; }));
        QCOMPARE(shots->lastImageHeaders().value("authorization").left(7), QByteArray("Bearer "));
        // The strip marks the day with screenshots (two days back: the
        // third of its five cells, oldest first), and no other.
        QVERIFY(waitFor([&] { return tab(s)->findChild<QWidget *>(QStringLiteral("dayStrip.cell2.dot")) != nullptr; }));
        for (int cell = 0; cell < 5; ++cell) {
            auto *dot = tab(s)->findChild<QWidget *>(QStringLiteral("dayStrip.cell%1.dot").arg(cell));
            const QString colour = dot ? dot->property("colour").toString() : QString();
            QVERIFY2((colour == QLatin1String("data")) == (cell == 2), qPrintable(QStringLiteral("cell %1: %2").arg(cell).arg(colour)));
        }
    }

    void severalHoursWideAndNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 520;
    }
    void severalHoursWideAndNarrow()
    {
        QFETCH(int, width);
        QVERIFY(start(captureOn()));
        shots->addShots(kPc, 1, todayAt(8, 0, 1), 14, 300);
        shots->addShots(kPc, 100, todayAt(9, 40, 1), 6, 300); // after a gap of 30 min
        shots->addShots(kPc, 200, todayAt(11, 5, 1), 4, 600);
        Shown s = showHome(width);
        tab(s)->selectDay(QDate::currentDate().addDays(-1));
        QVERIFY(waitFor([&] { return tab(s)->findChild<ScreenshotHourList *>(); }));
        auto *list = tab(s)->findChild<ScreenshotHourList *>();
        QCOMPARE(list->hours().groups.size(), 4); // 11, 10, 9 and 8 o'clock
        QVERIFY(waitFor([&] { return shots->imageOrder().size() >= 8; }));
        // The first shot after the pause carries its gap note.
        int afterGap = 0;
        while (list->hours().shots.at(afterGap).id != 100)
            ++afterGap;
        QCOMPARE(list->caption(afterGap), formatClockTime(todayAt(9, 40, 1)) + QStringLiteral("  ") +
                                              currentCatalogue().screenshotsGapMinutes(35));
        QCOMPARE(list->caption(afterGap - 1), formatClockTime(todayAt(9, 45, 1)));
        QTest::qWait(200);
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("screenshots-tab-%1").arg(width)));
    }

    void failedLoadShowsItsTextAndAnotherDayLoads()
    {
        QVERIFY(start(captureOn()));
        shots->setListFault(formatIsoDate(QDate::currentDate()), 500);
        Shown s = showHome();
        const QString text = message(s.tab);
        QVERIFY(!text.isEmpty());
        QVERIFY(!text.contains(QLatin1String("refused"))); // the catalogue's text, not the server's
        QVERIFY(tab(s)->findChild<QWidget *>(QStringLiteral("screenshots.strip")));
        shots->clearListFaults();
        tab(s)->selectDay(QDate::currentDate().addDays(-1));
        QVERIFY(waitFor([&] { return shots->listQueries().size() == 2; }));
        QVERIFY(waitFor([&] {
            auto *label = tab(s)->findChild<QLabel *>(QStringLiteral("screenshots.message"));
            const QDate y = QDate::currentDate().addDays(-1);
            return label && label->text() == currentCatalogue().screenshotsNoneForDay(y.day(), y.month());
        }));
    }

    void emptyDayExplainsTodayOnly_data()
    {
        QTest::addColumn<int>("back");
        QTest::addColumn<bool>("withStatus");
        QTest::newRow("today: message, blank line, capture status") << 0 << true;
        QTest::newRow("an earlier day: the message alone") << 1 << false;
    }
    void emptyDayExplainsTodayOnly()
    {
        QFETCH(int, back);
        QFETCH(bool, withStatus);
        QVERIFY(start(captureOn(QStringLiteral("net"))));
        Shown s = showHome();
        if (back > 0) {
            QVERIFY(waitFor([&] { return shots->listQueries().size() == 1; }));
            tab(s)->selectDay(QDate::currentDate().addDays(-back));
            QVERIFY(waitFor([&] { return shots->listQueries().size() == 2; }));
        }
        const QDate day = QDate::currentDate().addDays(-back);
        const QString none = currentCatalogue().screenshotsNoneForDay(day.day(), day.month());
        const QString expected =
            withStatus ? none + QStringLiteral("\n\nScreenshots were taken but not sent yet (no internet). They'll be sent when online.")
                       : none;
        QVERIFY(waitFor([&] { return message(s.tab) == expected; }));
        if (back == 0) {
            QTest::qWait(200);
            QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("screenshots-empty-today")));
        }
    }

    void shotsEventReloadsTodayOnly()
    {
        QVERIFY(start(captureOn()));
        Shown s = showHome();
        QVERIFY(waitFor([&] { return shots->listQueries().size() == 1 && !message(s.tab).isEmpty(); }));
        shots->addShot(kPc, 5, todayAt(0, 30));
        QVERIFY(fx.push(QJsonObject{{"t", "shots"}, {"deviceId", kPc}}));
        QVERIFY(waitFor([&] { return tab(s)->findChild<ScreenshotHourList *>(); }));
        QCOMPARE(shots->listQueries().size(), 2); // one GET
        QVERIFY(fx.push(QJsonObject{{"t", "shots"}, {"deviceId", "dev-phone-lan"}}));
        QTest::qWait(100);
        QCOMPARE(shots->listQueries().size(), 2);
        tab(s)->selectDay(QDate::currentDate().addDays(-1));
        QVERIFY(waitFor([&] { return shots->listQueries().size() == 3; }));
        QVERIFY(fx.push(QJsonObject{{"t", "shots"}, {"deviceId", kPc}}));
        QTest::qWait(100);
        QCOMPARE(shots->listQueries().size(), 3); // another day is selected
    }

    void overtakenLoadIsDropped()
    {
        QVERIFY(start(captureOn()));
        const QDate y = QDate::currentDate().addDays(-1);
        shots->addShot(kPc, 1, todayAt(9, 0, 1));
        shots->setListFault(formatIsoDate(y), 0, 600); // yesterday answers late
        Shown s = showHome();
        QVERIFY(waitFor([&] { return shots->listQueries().size() == 1; }));
        tab(s)->selectDay(y);
        tab(s)->selectDay(QDate::currentDate().addDays(-2));
        QVERIFY(waitFor([&] { return shots->listQueries().size() == 3; }));
        QTest::qWait(900);
        // The late answer for yesterday never shows.
        QVERIFY(!tab(s)->findChild<ScreenshotHourList *>());
        const QDate d2 = QDate::currentDate().addDays(-2);
        QCOMPARE(message(s.tab), currentCatalogue().screenshotsNoneForDay(d2.day(), d2.month()));
    }

    void aFullDayAsksOnlyForTheTilesNearTheView()
    {
        QVERIFY(start(captureOn()));
        shots->addShots(kPc, 1, todayAt(0, 0, 1), 1440, 60);
        Shown s = showHome(800);
        tab(s)->selectDay(QDate::currentDate().addDays(-1));
        QVERIFY(waitFor([&] { return tab(s)->findChild<ScreenshotHourList *>(); }, 10000));
        auto *list = tab(s)->findChild<ScreenshotHourList *>();
        QCOMPARE(list->hours().shots.size(), 1440);
        QVERIFY(waitFor([&] { return !shots->imageOrder().isEmpty(); }));
        QTest::qWait(300);
        const int asked = int(list->requested().size());
        QVERIFY2(asked > 0 && asked < 60, qPrintable(QString::number(asked)));
        // A chip scrolls to its section, at most to the largest offset.
        const int last = int(list->hours().groups.size()) - 1;
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        const int width = list->scrollArea()->viewport()->width();
        const int target = std::min(int(shotGrid::sectionOffset(width, list->hours().groups, last)), bar->maximum());
        list->jumpToHourGroup(last);
        QVERIFY(waitFor([&] { return bar->value() == target; }));
        // Scrolling selects the chip of the section at the top.
        QCOMPARE(list->selectedGroup(), shotGrid::groupAtOffset(width, list->hours().groups, target));
        QVERIFY(tab(s)->findChild<QPushButton *>(QStringLiteral("shotList.chip.00"))->isChecked());
    }

    void captureStatus_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("text"); // empty: none
        const QString take = QStringLiteral("Android refused to take a screenshot (code %1). Try turning Accessibility for "
                                            "Tarnevolt Lumenfold off and on.");
        const QString retry = QStringLiteral("The server didn't accept the screenshots yet (code %1). The device will retry.");
        QTest::newRow("absent") << "en" << QString() << QString();
        QTest::newRow("ok") << "en" << "ok" << QString();
        QTest::newRow("taken") << "vi" << "taken" << QString();
        QTest::newRow("unknown") << "en" << "later" << QString();
        QTest::newRow("a11y") << "en" << "a11y"
                              << "Accessibility is off for Tarnevolt Lumenfold on the child's device, so it can't take "
                                 "screenshots. On the device: Settings › Accessibility › Installed apps › Tarnevolt "
                                 "Lumenfold › On.";
        QTest::newRow("android") << "en" << "android"
                                 << "The child's device runs Android 10 or older: screenshots aren't supported.";
        QTest::newRow("net") << "en" << "net"
                             << "Screenshots were taken but not sent yet (no internet). They'll be sent when online.";
        QTest::newRow("take:-3") << "en" << "take:-3" << take.arg("-3");
        QTest::newRow("take: with an empty code") << "en" << "take:" << take.arg(QString());
        QTest::newRow("upload:403") << "en" << "upload:403"
                                    << "The server refused the screenshots: screenshots are off for this device.";
        QTest::newRow("upload:500") << "en" << "upload:500" << retry.arg("500");
        QTest::newRow("French reads English") << "fr" << "upload:500" << retry.arg("500");
        QTest::newRow("Vietnamese") << "vi" << "net"
                                    << "Đã chụp màn hình nhưng chưa gửi được (không có mạng). Ảnh sẽ được gửi khi có mạng.";
    }
    void captureStatus()
    {
        QFETCH(QString, language);
        QFETCH(QString, state);
        QFETCH(QString, text);
        pickAppLanguageCode(language);
        ChildDevice device;
        if (!state.isNull())
            device.status.shotsState = state;
        const std::optional<QString> got = captureStatusText(device);
        pickAppLanguageCode(u"en");
        QCOMPARE(got.value_or(QString()), text);
        QCOMPARE(got.has_value(), !text.isEmpty());
    }

    void gridHeights_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("height");
        QTest::newRow("480 wide, 5 shots") << 480 << 5 << 2 << 502.0;
        QTest::newRow("480 wide, 1 shot") << 480 << 1 << 2 << 178.0;
        QTest::newRow("24 wide") << 24 << 5 << 1 << 0.0;
        QTest::newRow("10 wide") << 10 << 5 << 1 << 0.0;
    }
    void gridHeights()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(double, height);
        QCOMPARE(shotGrid::columns(width), columns);
        QCOMPARE(shotGrid::gridHeight(width, count), height);
        const QList<ShotHourGroup> groups{{count, 10, 0}, {1, 9, count}};
        QCOMPARE(shotGrid::sectionOffset(width, groups, 1), height + 44);
    }
};

QTEST_MAIN(TestReportsScreenshotsTab)
#include "tst_reports_screenshots_tab.moc"
