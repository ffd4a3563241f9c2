/*
 * Runs the home and location screens against loopback doubles for the family service, the map
 * tiles and the position feed. initTestCase builds one set of doubles, one session and one home
 * screen for the whole run; init puts the language, window size, phone fix, history and policy
 * reply back before each test, and cleanup closes the location screen. A test changes the store or
 * a double, presses a widget found by its object name, and waits for the text, page, camera or
 * request that follows. What init does not reset, such as a role or a device's name, the test that
 * changed it has to put back.
 */
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/language_choice.h"
#include "app/kit/location_actions.h"
#include "app/kit/location_map_view.h"
#include "app/kit/location_text.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/reports/location_screen.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/location_history.h"
#include "app/service/signed_in_session.h"
#include "platform/map/map_camera.h"
#include "platform/map/map_view.h"
#include "platform/position/own_position.h"
#include "tests/support/screenshot.h"
#include "tests/devices/devices_fixture.h"
#include "tests/platform/map/map_test_support.h"
#include "tests/service/store_edits.h"
#include "tests/support/family/location_player.h"
#include "tests/support/map/tile_server_double.h"
#include "tests/support/position/nmea_feed.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <QScrollArea>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

const QString kPhone = QStringLiteral("dev-phone-lan");
const QString kPc = QStringLiteral("dev-pc-minh");

// Catches the addresses the app opens outside itself.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this by its name, given as "open" to setUrlHandler, so it has to stay
    // a slot that takes a QUrl.
    void open(const QUrl &url) { urls.append(url); }
};

// Both times are written in UTC with milliseconds, whatever zone the caller's time is in. In a
// zone seven hours ahead of UTC, a stay at 00:40 for 30 minutes is sent as 17:40 to 18:10 of the
// day before. With 0 minutes both times are the same, a single moment.
QJsonObject fixJson(double lat, double lon, double acc, const QString &src, const QDateTime &at, int minutes)
{
    return {{"lat", lat}, {"lon", lon}, {"acc", acc}, {"src", src},
            {"at", at.toUTC().toString(Qt::ISODateWithMs)}, {"until", at.addSecs(minutes * 60).toUTC().toString(Qt::ISODateWithMs)}};
}

// Three stays of a day, far apart: 00:10 (3 min), 00:20–00:25, 00:40–01:10.
QJsonArray threeStays(const QDate &day)
{
    // The lengths of 3, 5 and 30 minutes give one row with a single time and two with a range. The
    // accuracies come out as ±37 m, ±1.5 km and ±12 km. The latitudes lie at least half a degree
    // apart, so a camera centred on one stay cannot be mistaken for another.
    return {fixJson(21.00, 105.80, 36.6, "wifi", QDateTime(day, QTime(0, 10)), 3),
            fixJson(21.50, 105.80, 1500, "network", QDateTime(day, QTime(0, 20)), 5),
            fixJson(22.50, 105.80, 12000, "gps", QDateTime(day, QTime(0, 40)), 30)};
}
// Those of yesterday and today.
QJsonArray threeStays()
{
    // Oldest first across both days. Any earlier day stays empty, which lets a test tell a load of
    // yesterday from a load of two days ago by the page it ends on.
    QJsonArray both = threeStays(QDate::currentDate().addDays(-1));
    for (const QJsonValue &fix : threeStays(QDate::currentDate()))
        both.append(fix);
    return both;
}

} // namespace

class TestLocationScreen : public QObject {
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the tile double declared first outlives the ones
    // below it.
    std::unique_ptr<TileServerDouble> tiles;
    // The maps' disk cache, in a folder of this run: a tile cached by an
    // earlier run or test would answer in place of the double.
    std::unique_ptr<maptest::FreshTileNetwork> tileNetwork;
    // Declared before own, which takes its source address from this feed.
    std::unique_ptr<NmeaFeed> feed;
    std::unique_ptr<OwnPosition> own;
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<LocationPlayer> player;
    // The navigator holds the two screens, so these pointers only watch them. They turn null when
    // a screen is deleted, which is what closeScreen waits for.
    QPointer<HomeScreen> home;
    QPointer<LocationScreen> screen;

    // A null result is how the tests read that something is not on screen.
    QWidget *shown(const QString &name) const { return f->find<QWidget>(name); }
    template <typename T>
    T *shownAs(const QString &name) const { return qobject_cast<T *>(shown(name)); }
    QString textOf(const QString &name) const
    {
        auto *label = shownAs<QLabel>(name);
        return label ? label->text() : QString();
    }
    // Adds 1 for each request that matches both method and path. Requests of earlier tests can
    // still be in the list, so callers take the count before an action and compare with that count
    // plus one.
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const FamilyRequest &r : f->service->requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Goes backwards to find the newest save, whichever device it was for. Without one the result
    // is a null value; reading a key of that gives an undefined value, so toBool() returns its
    // default.
    QJsonValue lastPolicyPut() const
    {
        const auto all = f->service->requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (it->method == "PUT" && it->path.endsWith(QLatin1String("/policy")))
                return it->json();
        }
        return {};
    }
    void setLocationEnabled(const QString &id, bool on)
    {
        editDevice(*f->store, id, [on](ChildDevice &d) { d.policy.locationEnabled = on; });
    }
    // Puts a fix straight into the store, as a moment rather than a stay, since both times are
    // equal. An agoSeconds of 300 shows as "Updated 5 min ago", and the battery level appears as
    // "Battery 64%".
    void setFix(const QString &id, double lat, double lon, double acc = 20, int agoSeconds = 120)
    {
        LocationFix fix;
        fix.latitude = lat;
        fix.longitude = lon;
        fix.accuracyMeters = acc;
        fix.source = QStringLiteral("gps");
        fix.at = fix.until = QDateTime::currentDateTime().addSecs(-agoSeconds);
        fix.batteryPercent = 64;
        f->store->setDeviceLocation(id, fix);
    }
    // Null while the panel is not on screen. dayPage then gives -1, which no test expects, so a
    // QTRY_COMPARE on the page simply goes on polling.
    QStackedWidget *dayContent() const { return shownAs<QStackedWidget>(QStringLiteral("locationDayContent")); }
    // The day's content page: 0 error, 1 loading, 2 empty, 3 rows.
    int dayPage() const { return dayContent() ? dayContent()->currentIndex() : -1; }

    // Opens the device's location screen as the parent does: the home
    // screen's dashboard, its location card, "Open map".
    void openScreen(const QString &id)
    {
        f->store->selectDevice(id);
        // Waits for the dashboard of this very device; otherwise the click below could land on the
        // card of the device selected before.
        QTRY_VERIFY(home->findChild<DeviceDashboard *>() && home->findChild<DeviceDashboard *>()->deviceId() == id);
        QTRY_VERIFY(shown(QStringLiteral("locationOpenMap")));
        shownAs<QAbstractButton>(QStringLiteral("locationOpenMap"))->click();
        QTRY_VERIFY(f->root->navigator()->top() && f->root->navigator()->top()->objectName() == QLatin1String("locationScreen"));
        screen = qobject_cast<LocationScreen *>(f->root->navigator()->top());
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowExposed(f->root->window()));
        // The tests read and move the camera right after opening, and reading *zoom() needs a
        // value.
        QTRY_VERIFY(screen->camera()->zoom().has_value());
    }
    void closeScreen()
    {
        if (screen)
            screen->close();
        // close() may delete the screen only later, from the event loop, so this waits for the
        // pointer to clear. When the screen is already gone it passes at once, so a test may close
        // the screen itself and cleanup may call this again.
        QTRY_VERIFY(!screen);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Tiles and the own position from loopback doubles, set before any map exists.
        tiles = std::make_unique<TileServerDouble>();
        // The double has to listen first, because the addresses put into the environment below are
        // its own.
        QVERIFY(tiles->listen());
        qputenv("TLM_MAP_TILE_TEMPLATES", tiles->builtInTemplatesSetting().toUtf8());
        tileNetwork = std::make_unique<maptest::FreshTileNetwork>();
        feed = std::make_unique<NmeaFeed>();
        // As with the tiles, the feed listens before its address is handed to OwnPosition.
        QVERIFY(feed->listen());
        own = std::make_unique<OwnPosition>(feed->sourceSetting());

        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
        player = std::make_unique<LocationPlayer>(*f->service);
        player->setHistory(kPhone, threeStays());
        // One reply for the policy of any device. sheetSwitch replaces it with a refusal, and init
        // sets it again.
        f->service->route("PUT", "/v1/devices/*/policy", FamilyReply::json(QJsonObject{{"ok", true}}));
        // The dashboard and the location screen are registered before the home screen is built,
        // since openScreen reaches the map through them.
        registerDeviceDashboard({}, {});
        // Waits long enough that an answered locate and a found own position
        // arrive within them on a busy machine; the silent cases wait them out.
        registerLocationScreen({LocateTimings{5000ms}, 5000ms}, own.get());
        QVERIFY(openPreferences() && openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true));
        home = new HomeScreen(*f->session);
        f->root->resize(1200, 900);
        f->root->navigator()->push(home);
        QVERIFY(QTest::qWaitForWindowExposed(f->root->window()));
    }
    void cleanupTestCase()
    {
        setHomeTabContent(HomeTab::overview, {});
        f.reset();
    }
    void init()
    {
        chooseLanguage(QStringLiteral("en"));
        f->root->resize(1200, 900);
        setLocationEnabled(kPhone, true);
        setLocationEnabled(kPc, true);
        // The store drops a device's fix when its location is switched off, as sheetSwitch checks,
        // so the phone needs a new one after tests that did so.
        setFix(kPhone, 21.0355, 105.8542);
        player->setAnswer(LocationPlayer::Answer::report, 0, 50);
        player->setHistory(kPhone, threeStays());
        // Takes back the raw reply of malformedReply, so that the history set above is what the
        // service answers with.
        player->setRawHistory(std::nullopt);
        player->setHistoryDelayMs(0);
        f->service->route("PUT", "/v1/devices/*/policy", FamilyReply::json(QJsonObject{{"ok", true}}));
    }
    void cleanup() { closeScreen(); }

    // The card's still preview opens the screen too, and takes no gesture.
    void cardPreviewOpensTheScreen()
    {
        f->store->selectDevice(kPhone);
        QTRY_VERIFY(shown(QStringLiteral("locationPreview")));
        auto *preview = shown(QStringLiteral("locationPreview"));
        auto *map = preview->findChild<MapView *>();
        QVERIFY(map && !map->isInteractive());
        // The camera and the tiles are only looked at once the map has been shown.
        QTRY_VERIFY(map->hasBeenShown());
        QCOMPARE(map->camera().zoom, 16.0);
        // A millionth of a degree of latitude is about 11 cm, so this allows for rounding and
        // nothing else.
        QVERIFY(std::abs(map->camera().center.latitude - 21.0355) < 1e-6);
        QTRY_VERIFY(map->loadedTileCount() > 0);
        f->shoot(QStringLiteral("location_card"));
        // The click goes to the preview itself and not to the map inside it.
        QTest::mouseClick(preview, Qt::LeftButton);
        QTRY_VERIFY(f->root->navigator()->top()->objectName() == QLatin1String("locationScreen"));
        screen = qobject_cast<LocationScreen *>(f->root->navigator()->top());
        QCOMPARE(shownAs<QLabel>(QStringLiteral("topBarTitle")) ? textOf(QStringLiteral("topBarTitle")) : QStringLiteral("Lan’s location"),
                 QStringLiteral("Lan’s location"));
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        // The two widths lie on either side of the change of layout, one pixel apart.
        QTest::newRow("900 wide: side by side") << 900 << true;
        QTest::newRow("899 wide: stacked") << 899 << false;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        f->root->resize(width, 900);
        openScreen(kPhone);
        QWidget *map = shown(QStringLiteral("locationMapArea"));
        QWidget *panel = shown(QStringLiteral("locationPanel"));
        QVERIFY(map && panel);
        QTRY_VERIFY(map->width() > 0 && panel->width() > 0);
        if (sideBySide) {
            // The panel keeps 380 pixels and the map takes the rest. With a map starting at the
            // left edge of a 900 pixel window, that leaves 519 for the map and 1 for the gap
            // checked below.
            QTRY_COMPARE(panel->width(), 380);
            QCOMPARE(panel->y(), map->y());
            QCOMPARE(panel->x(), map->x() + map->width() + 1);
        } else {
            // The heights are shared 5 to 4 between map and panel. A map of 475 over a panel of
            // 380 gives 475 * 4 / 380 = 5 exactly; with a panel of 379 it gives about 5.01, which
            // the tolerance for whole pixels still accepts.
            QTRY_VERIFY2(panel->height() > 0 && std::abs(map->height() * 4.0 / panel->height() - 5.0) < 0.05,
                         qPrintable(QStringLiteral("%1 : %2").arg(map->height()).arg(panel->height())));
            QCOMPARE(panel->y(), map->y() + map->height() + 1);
            QCOMPARE(panel->width(), map->width());
        }
    }

    void offView_data()
    {
        QTest::addColumn<bool>("mayEdit");
        QTest::newRow("a member who may edit") << true;
        QTest::newRow("a view-only member") << false;
    }
    void offView()
    {
        QFETCH(bool, mayEdit);
        setLocationEnabled(kPhone, false);
        if (!mayEdit)
            editFamily(*f->store, [](FamilyState &s) { s.role = MemberRole::view; });
        f->store->selectDevice(kPhone);
        QTRY_VERIFY(home->findChild<DeviceDashboard *>());
        // The card has no "Open map" while location is off: open it directly.
        f->root->navigator()->push(new LocationScreen(*f->session, *f->store->state().device(kPhone), {}, own.get()));
        screen = qobject_cast<LocationScreen *>(f->root->navigator()->top());
        QTRY_VERIFY(shown(QStringLiteral("locationOffView")));
        QCOMPARE(textOf(QStringLiteral("locationOff")), QStringLiteral("Location is off for this device."));
        QVERIFY(!shown(QStringLiteral("locationMapArea")));
        // The pointers are turned into booleans, so each row checks both ways: the buttons are
        // there for a member who may edit and missing for one who may not.
        QCOMPARE(bool(shown(QStringLiteral("locationTurnOn"))), mayEdit);
        QCOMPARE(bool(shown(QStringLiteral("locationSettings"))), mayEdit);
        if (!mayEdit) {
            // init does not reset the role, so without this later tests would run as a view-only
            // member.
            editFamily(*f->store, [](FamilyState &s) { s.role = MemberRole::owner; });
            return;
        }
        f->shoot(QStringLiteral("location_off"));
        // Counted before the click, so the check below sees exactly one new save.
        const int puts = requestsTo("PUT", "/v1/devices/" + kPhone + "/policy");
        shownAs<QAbstractButton>(QStringLiteral("locationTurnOn"))->click();
        QTRY_VERIFY(shown(QStringLiteral("locationMapArea")));
        QTRY_COMPARE(requestsTo("PUT", "/v1/devices/" + kPhone + "/policy"), puts + 1);
        QVERIFY(lastPolicyPut()[QStringLiteral("location")][QStringLiteral("enabled")].toBool());
    }

    // Status, detail and the buttons that depend on a fix.
    void statusLines()
    {
        // The PC starts without a fix, so the status gives advice instead of an age, and what
        // needs a position is missing.
        f->store->setDeviceLocation(kPc, std::nullopt);
        openScreen(kPc);
        QVERIFY(textOf(QStringLiteral("locationStatus")).contains(QStringLiteral("Turn on Location services on the computer")));
        QVERIFY(!shown(QStringLiteral("locationDirections")) && !shown(QStringLiteral("locationShare")));
        QVERIFY(!shown(QStringLiteral("locationDetail")));
        // The fix arrives while the screen is open, so this also checks that the open screen
        // follows the store. 300 seconds become 5 minutes.
        setFix(kPc, 10.7769, 106.7009, 35, 300);
        QTRY_COMPARE(textOf(QStringLiteral("locationStatus")), QStringLiteral("Updated 5 min ago"));
        QCOMPARE(textOf(QStringLiteral("locationDetail")), QStringLiteral("GPS · ±35 m · Battery 64%"));
        QVERIFY(shown(QStringLiteral("locationDirections")) && shown(QStringLiteral("locationShare"))
                && shown(QStringLiteral("locationCopyLink")) && shown(QStringLiteral("locationMyLocation")));
        QCOMPARE(textOf(QStringLiteral("locationDeviceName")), QStringLiteral("Minh's PC"));
    }

    // The day's stays newest first; a tapped one is selected, at zoom 17,
    // and is what share and copy use.
    void historyRows()
    {
        openScreen(kPhone);
        // Page 3 holds the rows; the labels searched below are complete only once it is shown.
        QTRY_COMPARE(dayPage(), 3);
        const auto titles = screen->findChildren<QLabel *>(QStringLiteral("locationHistoryTitle"));
        const auto subtitles = screen->findChildren<QLabel *>(QStringLiteral("locationHistorySubtitle"));
        QCOMPARE(titles.size(), 3);
        // The 30 minute stay was sent last and comes first here.
        QCOMPARE(titles.at(0)->text(), QStringLiteral("00:40 – 01:10"));
        QCOMPARE(subtitles.at(0)->text(), QStringLiteral("here 30 min · GPS · ±12 km"));
        QCOMPARE(titles.at(1)->text(), QStringLiteral("00:20 – 00:25"));
        QCOMPARE(subtitles.at(1)->text(), QStringLiteral("here 5 min · Wi-Fi / mobile network · ±1.5 km"));
        QCOMPARE(titles.at(2)->text(), QStringLiteral("00:10"));
        QCOMPARE(subtitles.at(2)->text(), QStringLiteral("Wi-Fi · ±37 m"));
        // The load fitted the camera to the stays and the newest fix.
        MapView *map = screen->findChild<LocationMapView *>()->map();
        const auto allInside = [map](const QList<GeoPoint> &points, double margin) {
            // The frame is one pixel wider on each side than the margin asks for, to allow for
            // rounding. With a margin of 48 it runs from 47 to the map's width less 47.
            const QRectF inside(margin - 1, margin - 1, map->width() - 2 * margin + 2, map->height() - 2 * margin + 2);
            return std::all_of(points.cbegin(), points.cend(), [&](const GeoPoint &p) { return inside.contains(map->screenPosition(p)); });
        };
        // The two outer stays are enough: the third has the same longitude and lies between them.
        // The positions are computed anew on each poll, so the check follows the camera until the
        // fit is done.
        QTRY_VERIFY(allInside({{21.0, 105.8}, {22.5, 105.8}, {21.0355, 105.8542}}, 48));
        QVERIFY(map->camera().zoom <= 17);

        auto rows = screen->findChildren<QWidget *>(QStringLiteral("locationHistoryRow"));
        // Row 1 is the stay of 00:20 at latitude 21.5, which is where the camera and the copied
        // link have to point.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QTRY_VERIFY(rows.at(1)->property("selected").toBool());
        QVERIFY(!rows.at(0)->property("selected").toBool());
        QCOMPARE(*screen->camera()->zoom(), 17.0);
        QVERIFY(std::abs(map->camera().center.latitude - 21.5) < 1e-6);
        shownAs<QAbstractButton>(QStringLiteral("locationCopyLink"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://www.google.com/maps/search/?api=1&query=21.500000,105.800000"));
        QTRY_COMPARE(f->snackText(), QStringLiteral("Location link copied. Paste it into Zalo, Messenger or a text message."));
        f->shoot(QStringLiteral("location_selected"));
    }

    // Chips: today, yesterday, then the dates; each asks for its calendar
    // day in UTC texts.
    void dayChips()
    {
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        QCOMPARE(shownAs<QAbstractButton>("locationDay0")->text(), QStringLiteral("Today"));
        QCOMPARE(shownAs<QAbstractButton>("locationDay1")->text(), QStringLiteral("Yesterday"));
        QCOMPARE(shownAs<QAbstractButton>("locationDay3")->text(), locationChipDate(3));
        QVERIFY(shownAs<QAbstractButton>("locationDay0")->isChecked());
        // Opening the screen has already loaded today, so the number is taken here and not assumed
        // to be 0.
        const qsizetype before = player->historyRequests().size();
        shownAs<QAbstractButton>("locationDay2")->click();
        QTRY_COMPARE(player->historyRequests().size(), before + 1);
        // Offset 2 is the day before yesterday. Its bounds come from the same helper for local
        // days and are turned into UTC text for the comparison.
        const LocationDay day = locationDayWindow(2);
        QCOMPARE(player->historyRequests().last().from, day.from.toUTC().toString(Qt::ISODateWithMs));
        QCOMPARE(player->historyRequests().last().to, day.to.toUTC().toString(Qt::ISODateWithMs));
        QVERIFY(player->historyRequests().last().from.endsWith(QLatin1Char('Z')));
        QVERIFY(shownAs<QAbstractButton>("locationDay2")->isChecked());
        QVERIFY(!shownAs<QAbstractButton>("locationDay0")->isChecked());
        QCOMPARE(screen->dayOffset(), 2);
    }

    // A malformed reply: the error view with retry, chips still usable.
    void malformedReply()
    {
        // An object where a list is expected: valid JSON of the wrong shape.
        player->setRawHistory("{\"not\":\"a list\"}");
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 0);
        QVERIFY(shown(QStringLiteral("retryButton")));
        const qsizetype before = player->historyRequests().size();
        shownAs<QAbstractButton>("locationDay1")->click();
        // The error page is already showing before the click, so the new request is awaited first;
        // the page alone would not show that the chip loaded anything.
        QTRY_COMPARE(player->historyRequests().size(), before + 1);
        QTRY_COMPARE(dayPage(), 0);
        player->setRawHistory(std::nullopt);
        // An empty list this time, so that the retry ends on the page for an empty day and not on
        // the rows.
        player->setHistory(kPhone, {});
        shownAs<QAbstractButton>("retryButton")->click();
        QTRY_COMPARE(dayPage(), 2);
        QCOMPARE(textOf(QStringLiteral("locationNoHistory")), QStringLiteral("No locations on this day."));
        // The retry has to repeat the day chosen by the chip, which is yesterday, and not fall
        // back to today.
        QCOMPARE(player->historyRequests().last().from, locationDayWindow(1).from.toUTC().toString(Qt::ISODateWithMs));
    }

    // The last finished load wins.
    void lastFinishedLoadWins()
    {
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        player->setHistoryDelayMs(4000); // longer than the next click takes, even on a busy machine
        shownAs<QAbstractButton>("locationDay1")->click();
        // Lets the request for yesterday reach the double while the long delay applies; the next
        // line removes the delay for the request after it.
        QTest::qWait(100);
        player->setHistoryDelayMs(0);
        shownAs<QAbstractButton>("locationDay2")->click();
        // Two days ago has no stays and ends on page 2, yesterday has three and ends on page 3.
        // The page therefore tells which of the two loads was shown last.
        QTRY_COMPARE(dayPage(), 2);
        // The slow load of yesterday finishes later and is shown.
        QTRY_COMPARE(dayPage(), 3);
    }

    void followNewestFix_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("expectedZoom");
        QTest::addColumn<bool>("reloads");
        // A view further out than 16 is brought in to 16 when a new fix arrives.
        QTest::newRow("today at zoom 12") << 0 << 12.0 << 16.0 << true;
        // A zoom of 15 is kept, so following the fix changes only the centre.
        QTest::newRow("today at zoom 15") << 0 << 15.0 << 15.0 << true;
        // The camera follows the new fix here too, but a fix of today changes nothing in
        // yesterday's list, so no load is expected.
        QTest::newRow("yesterday") << 1 << 12.0 << 16.0 << false;
    }
    void followNewestFix()
    {
        QFETCH(int, day);
        QFETCH(double, zoom);
        QFETCH(double, expectedZoom);
        QFETCH(bool, reloads);
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        if (day > 0) {
            shownAs<QAbstractButton>(QStringLiteral("locationDay%1").arg(day))->click();
            QTRY_COMPARE(dayPage(), 3);
        }
        // The fit to the day's places, posted with the history, happens
        // before the parent moves the map.
        QCoreApplication::processEvents();
        // Starts away from the pushed fix at 21.2, 105.9, so the centre has to move for the check
        // below to pass.
        QVERIFY(screen->camera()->moveTo({21.0, 105.8}, zoom));
        QList<int> pages;
        connect(dayContent(), &QStackedWidget::currentChanged, this, [&pages](int page) { pages << page; });
        const qsizetype before = player->historyRequests().size();
        // The time is now and the length 0, which the status line later shows as "Updated just
        // now".
        const QJsonObject location = fixJson(21.2, 105.9, 15, "gps", QDateTime::currentDateTime(), 0);
        QVERIFY(f->pushAndSettle(*f->session, QJsonDocument(QJsonObject{{"t", "location"}, {"deviceId", kPhone}, {"location", location}}).toJson()));
        MapView *map = screen->findChild<LocationMapView *>()->map();
        QTRY_VERIFY(std::abs(map->camera().center.latitude - 21.2) < 1e-6);
        QCOMPARE(map->camera().zoom, expectedZoom);
        // First waits for the expected load. The pause after it then gives a second, unwanted load
        // time to show up; for yesterday the pause alone covers the case.
        if (reloads)
            QTRY_COMPARE(player->historyRequests().size(), before + 1);
        QTest::qWait(200); // and no other load
        QCOMPARE(player->historyRequests().size(), before + (reloads ? 1 : 0));
        // Page 1 is the loading page. Every page change since the push was recorded, so even a
        // brief flash of it would be caught.
        QVERIFY2(!pages.contains(1), "a quiet reload shows no progress");
        QCOMPARE(screen->dayOffset(), day);
        QTRY_COMPARE(textOf(QStringLiteral("locationStatus")), QStringLiteral("Updated just now"));
    }

    // A family reload that brings the same fix again counts as a new fix.
    void familyReloadCountsAsNewFix()
    {
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        // Lets requests that still follow from the opening go out before they are counted.
        QTest::qWait(100);
        const qsizetype before = player->historyRequests().size();
        tlmtest::runTask(f->session->family().loadFamily());
        QTRY_COMPARE(player->historyRequests().size(), before + 1);
    }

    // Back in the foreground, the day's positions are read again while the
    // rows stay on screen; leaving the foreground reads nothing.
    void foregroundReloadsTheDay()
    {
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        const qsizetype before = player->historyRequests().size();
        // Sends the signals by hand, since the test window does not really leave the foreground.
        // Only the second one may cause a load, which is why a single new request is expected.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // Checked without waiting, right after the signal: the rows must not give way to the
        // loading page.
        QCOMPARE(dayPage(), 3);
        QTRY_COMPARE(player->historyRequests().size(), before + 1);
        QCOMPARE(dayPage(), 3);
    }

    // A device the store does not list keeps the record given at opening.
    // (One the store drops while its map is open closes with it: the
    // overlay stack closes what belongs to a removed device.)
    void unlistedDeviceKeepsTheGivenRecord()
    {
        // A copy of the PC's record under an id the store does not know, so that whatever the
        // screen shows can only come from the record handed over.
        ChildDevice given = *f->store->state().device(kPc);
        given.id = QStringLiteral("dev-pc-unlisted");
        f->root->navigator()->push(new LocationScreen(*f->session, given, {LocateTimings{}, 1000ms}, own.get()));
        screen = qobject_cast<LocationScreen *>(f->root->navigator()->top());
        QVERIFY(screen);
        QTRY_COMPARE(textOf(QStringLiteral("locationDeviceName")), QStringLiteral("Minh's PC"));
        QVERIFY(shown(QStringLiteral("locationMapArea")));
        QCOMPARE(screen->currentLocationDevice(), given);
        closeScreen();
    }

    // The sheet's switch saves location off: the off view at once, the PUT
    // at the double; a refused save tells its failure for 4 seconds.
    void sheetSwitch()
    {
        openScreen(kPhone);
        shownAs<QAbstractButton>(QStringLiteral("locationSettings"))->click();
        QTRY_VERIFY(shown(QStringLiteral("locationEnabledSwitch")));
        auto *toggle = shownAs<QCheckBox>(QStringLiteral("locationEnabledSwitch"));
        QVERIFY(toggle->isChecked());
        const int puts = requestsTo("PUT", "/v1/devices/" + kPhone + "/policy");
        QVERIFY(f->store->state().deviceLocations.contains(kPhone));
        toggle->click();
        // At once: the off view, and the store no longer holds the device's newest fix.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("locationOffView"))->isVisibleTo(screen));
        // Not awaited, because the change in the store must not depend on the reply to the PUT.
        QVERIFY(!f->store->state().deviceLocations.contains(kPhone));
        QVERIFY(!toggle->isChecked());
        QTRY_COMPARE(requestsTo("PUT", "/v1/devices/" + kPhone + "/policy"), puts + 1);
        // The default of true makes a missing value fail as well: the save has to say false
        // outright.
        QVERIFY(!lastPolicyPut()[QStringLiteral("location")][QStringLiteral("enabled")].toBool(true));

        f->service->route("PUT", "/v1/devices/*/policy", FamilyReply::error(500, QStringLiteral("refused")));
        // This click turns location on again, and now the service refuses the save.
        toggle->click();
        QTRY_VERIFY(!f->snackText().isEmpty());
        // The refusal does not undo the choice: both the switch and the store stay on, and only
        // the message tells of the failure.
        QVERIFY(toggle->isChecked());
        QVERIFY(f->store->state().device(kPhone)->policy.locationEnabled);
        // After 3.5 seconds the message must still be there, and after that it has to go by
        // itself.
        QTest::qWait(3500);
        QVERIFY(!f->snackText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(f->snackText().isEmpty(), TLM_CONDITION_WAIT_MS);
        // The sheet goes with the screen.
        closeScreen();
        QTRY_VERIFY(!shown(QStringLiteral("locationEnabledSwitch")));
    }

    // Locate now: one request for two quick clicks, "locating" meanwhile;
    // closing the screen during the wait still shows "waiting" in the window.
    void locateNowThenClose()
    {
        // With no answer coming, the locate runs into the limit of 5 seconds set in initTestCase.
        player->setAnswer(LocationPlayer::Answer::silent);
        openScreen(kPhone);
        const int before = player->locateCount();
        auto *button = shownAs<QAbstractButton>(QStringLiteral("locationLocate"));
        button->click();
        // The first click has disabled the button, and Qt ignores click() on a disabled one, so
        // the second sends nothing.
        button->click();
        QCOMPARE(button->text(), QStringLiteral("Finding location…"));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(player->locateCount(), before + 1);
        closeScreen();
        // The message comes only after the locate has waited in vain, and by then the screen is
        // gone. That takes longer than the usual wait, hence the larger limit.
        QTRY_VERIFY_WITH_TIMEOUT(f->snackText().startsWith(QStringLiteral("Request sent.")), TLM_CONDITION_WAIT_MS);
        QCOMPARE(player->locateCount(), before + 1);
        // The store's changes reach nothing of the closed screen.
        setFix(kPhone, 21.0355, 105.8542);
    }

    // While "Locate now" and the map's "My location" run, each shows its
    // progress indicator and takes no second press.
    void progressWhileLocating()
    {
        player->setAnswer(LocationPlayer::Answer::silent);
        // No position from the feed, so the search for the own position lasts long enough to look
        // at its indicator.
        feed->setPosition(std::nullopt);
        openScreen(kPhone);
        QVERIFY(!shown(QStringLiteral("locationLocate.busy")));
        QVERIFY(!shown(QStringLiteral("locationOwn.busy")));
        shownAs<QAbstractButton>(QStringLiteral("locationLocate"))->click();
        QTRY_VERIFY(shown(QStringLiteral("locationLocate.busy")));
        QVERIFY(!shownAs<QAbstractButton>(QStringLiteral("locationLocate"))->isEnabled());
        // In this test own is the map's button and hides the OwnPosition member of the same name.
        auto *own = shownAs<QAbstractButton>(QStringLiteral("locationOwn"));
        own->click();
        QTRY_VERIFY(shown(QStringLiteral("locationOwn.busy")));
        QVERIFY(!own->isEnabled());
        f->shoot(QStringLiteral("location-locating"));
        // No own position arrives: the indicator goes when the search ends.
        QTRY_VERIFY_WITH_TIMEOUT(!shown(QStringLiteral("locationOwn.busy")), TLM_CONDITION_WAIT_MS);
        // The search has failed at its limit; the button must take presses again.
        QVERIFY(own->isEnabled());
    }

    // The day chips that do not fit show a scroll bar, and the keys walk
    // them: Right moves the focus on and brings the chip into view.
    void dayChipsShowThatTheyScroll()
    {
        openScreen(kPhone);
        auto *days = shownAs<QScrollArea>(QStringLiteral("locationDays"));
        QVERIFY(days);
        // A maximum above 0 means that the chips are wider than the space they are shown in.
        QTRY_VERIFY(days->horizontalScrollBar()->maximum() > 0);
        QVERIFY(days->horizontalScrollBar()->isVisible());
        // Widgets get the keyboard focus only in an active window, so the focus checks below need
        // this.
        f->root->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->root->window()));
        auto *first = shownAs<QWidget>(QStringLiteral("locationDay0"));
        first->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(days->horizontalScrollBar()->value(), 0);
        // Six presses lead from day 0 to day 6. Each key goes to the chip that has the focus at
        // that moment, because the focus moves on with every press.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        auto *last = shownAs<QWidget>(QStringLiteral("locationDay6"));
        QTRY_VERIFY(last->hasFocus());
        QVERIFY(days->horizontalScrollBar()->value() > 0);
        // The chip's rectangle in the viewport's coordinates; it has to lie inside completely, not
        // just touch the visible part.
        const QRect inView(last->mapTo(days->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(days->viewport()->rect().contains(inView));
        QTest::keyClick(last, Qt::Key_Left);
        QTRY_VERIFY(shownAs<QWidget>(QStringLiteral("locationDay5"))->hasFocus());
    }

    // The title names the device as it is called now.
    void titleFollowsARename()
    {
        openScreen(kPhone);
        auto *title = screen->findChild<QLabel *>(QStringLiteral("topBarTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), locationText(QStringLiteral("titleOf"), {{QStringLiteral("child"),
                                                                        deviceDisplayName(*f->store->state().device(kPhone))}}));
        // A copy, because the record in the store is about to change.
        const ChildDevice before = *f->store->state().device(kPhone);
        const QString first = title->text();
        editDevice(*f->store, kPhone, [](ChildDevice &d) {
            d.name = QStringLiteral("Tablet");
            d.childName = QStringLiteral("Bao");
        });
        const QString renamed = locationText(QStringLiteral("titleOf"), {{QStringLiteral("child"),
                                                                         deviceDisplayName(*f->store->state().device(kPhone))}});
        // Makes sure that the two titles differ; otherwise the check below could pass with the old
        // title still in place.
        QVERIFY(renamed != first);
        QTRY_COMPARE(title->text(), renamed);
        // init does not restore names, and other tests expect the phone's original title.
        editDevice(*f->store, kPhone, [before](ChildDevice &d) {
            d.name = before.name;
            d.childName = before.childName;
        });
    }

    // After "My location" the device's pin, north-east of the parent, stays
    // clear of the floating buttons over the map's corner.
    void ownPositionFitLeavesTheButtonsClear()
    {
        setFix(kPhone, 21.0355, 105.8542, 20, 60);
        // The phone lies 0.0070 degrees north and 0.0075 degrees east of this position, so the fit
        // puts its pin towards the upper right of the map.
        feed->setPosition(std::pair{21.0285, 105.8467});
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        shownAs<QAbstractButton>(QStringLiteral("locationOwn"))->click();
        QTRY_VERIFY(screen->ownPosition().has_value());
        MapView *map = screen->findChild<LocationMapView *>()->map();
        const auto pinRect = [map] {
            // The tip of the pin marks the position, and the pin stands above it, 44 wide and 54
            // high. With the tip at 300, 200 it covers 278 to 322 across and 146 to 200 down.
            const QPointF tip = map->screenPosition({21.0355, 105.8542});
            return QRectF(tip - QPointF(22, 54), QSizeF(44, 54));
        };
        const auto clearOf = [&](const QString &name) {
            auto *button = shownAs<QWidget>(name);
            // Goes through global coordinates, so it works whether or not the button is a child of
            // the map.
            const QRectF at(map->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))), QSizeF(button->size()));
            return !at.intersects(pinRect());
        };
        // The fit follows the position in the same step.
        QVERIFY(QRectF(map->rect()).contains(pinRect()));
        QVERIFY(clearOf(QStringLiteral("locationOwn")));
        QVERIFY(clearOf(QStringLiteral("locationCenter")));
        // The feed is shared by the whole run and init leaves it alone.
        feed->setPosition(std::pair{21.0285, 105.8542});
    }

    void locateNowRefused()
    {
        player->setAnswer(LocationPlayer::Answer::refuse);
        openScreen(kPhone);
        shownAs<QAbstractButton>(QStringLiteral("locationLocate"))->click();
        QTRY_COMPARE(f->snackText(), QStringLiteral("Couldn’t send the request. Please try again."));
        // After a refusal the button must be usable again with its normal text, so that the parent
        // can retry.
        QTRY_VERIFY(shownAs<QAbstractButton>(QStringLiteral("locationLocate"))->isEnabled());
        QCOMPARE(shownAs<QAbstractButton>(QStringLiteral("locationLocate"))->text(), QStringLiteral("Locate now"));
    }

    // Own position from the NMEA feed: the distance on the ellipsoid, the
    // camera fit, directions from it; silence falls back to the position
    // found before; no source at all fails with the text.
    void ownPositionAndLinks()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        setFix(kPhone, 21.0355, 105.8542, 20, 60);
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        shownAs<QAbstractButton>(QStringLiteral("locationDirections"))->click();
        QCOMPARE(catcher.urls.size(), 1);
        // A newly opened screen has no own position yet, so the link names only the destination.
        QCOMPARE(catcher.urls.at(0).toString(), QStringLiteral("https://www.google.com/maps/dir/?api=1&destination=21.035500,105.854200"));

        // Due south of the phone by 0.0070 degrees. On the ellipsoid a degree of latitude is about
        // 110.7 km here, which gives 775 m; on a sphere it would be about 778 m, so the text tells
        // the two apart.
        feed->setPosition(std::pair{21.0285, 105.8542});
        shownAs<QAbstractButton>(QStringLiteral("locationMyLocation"))->click();
        QTRY_COMPARE(textOf(QStringLiteral("locationFromMe")), QStringLiteral("~775 m from you"));
        // Once the distance is known, its line takes the place of the button.
        QVERIFY(!shown(QStringLiteral("locationMyLocation")));
        MapView *map = screen->findChild<LocationMapView *>()->map();
        const QList<GeoPoint> both{{21.0285, 105.8542}, {21.0355, 105.8542}};
        // Both places must lie at least 63 pixels from every edge of the map.
        const QRectF inside(63, 63, map->width() - 126, map->height() - 126);
        QTRY_VERIFY(std::all_of(both.cbegin(), both.cend(), [&](const GeoPoint &p) { return inside.contains(map->screenPosition(p)); }));
        QVERIFY(map->camera().zoom <= 17);
        shownAs<QAbstractButton>(QStringLiteral("locationDirections"))->click();
        // With an own position known, the same button adds it as the origin.
        QCOMPARE(catcher.urls.last().toString(), QStringLiteral("https://www.google.com/maps/dir/?api=1&origin=21.028500,105.854200"
                                                                "&destination=21.035500,105.854200"));

        // Silence past the limit: the last known position.
        feed->setPosition(std::nullopt);
        shownAs<QAbstractButton>(QStringLiteral("locationOwn"))->click();
        QTest::qWait(2200);
        QVERIFY(screen->ownPosition() && std::abs(screen->ownPosition()->latitude - 21.0285) < 1e-6);
        QCOMPARE(textOf(QStringLiteral("locationFromMe")), QStringLiteral("~775 m from you"));
        QVERIFY(!f->snackText().startsWith(QStringLiteral("Couldn't get your location")));

        shownAs<QAbstractButton>(QStringLiteral("locationShare"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), buildLocationShareText(QStringLiteral("Lan"), f->store->state().deviceLocations.value(kPhone)));
        QTRY_COMPARE(f->snackText(), QStringLiteral("Location link copied. Paste it into Zalo, Messenger or a text message."));
        // The handler refers to the local catcher, so it is removed before the catcher goes out of
        // scope.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void ownPositionFails_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("location services off") << "none";
        // "silent" and "closed" are only marks that the test turns into the address of a feed;
        // "none" is handed to OwnPosition as it stands.
        QTest::newRow("a feed that never answers") << "silent";
        QTest::newRow("a closed socket") << "closed";
    }
    void ownPositionFails()
    {
        QFETCH(QString, setting);
        // A feed of its own, so that closing it or leaving it silent does not disturb the shared
        // one.
        NmeaFeed quiet;
        QVERIFY(quiet.listen());
        QString source = setting;
        if (setting == QLatin1String("silent"))
            source = quiet.sourceSetting();
        if (setting == QLatin1String("closed")) {
            const quint16 port = quiet.port();
            quiet.closeConnections();
            source = QStringLiteral("nmea:socket://127.0.0.1:%1").arg(port);
        }
        OwnPosition nowhere(source);
        if (setting == QLatin1String("closed")) {
            // Connected, then the feed goes away.
            auto task = nowhere.find(1500ms);
            // Waits until the search has connected, so that the connection breaks in the middle of
            // it and not before it starts.
            QTRY_COMPARE(quiet.connectionCount(), 1);
            quiet.closeConnections();
            // A broken connection ends the search with an empty result. No screen is needed for
            // this row.
            QCOMPARE(tlmtest::runTask(std::move(task)), std::optional<GeoPoint>());
            return;
        }
        f->root->navigator()->push(new LocationScreen(*f->session, *f->store->state().device(kPhone), {LocateTimings{}, 1000ms}, &nowhere));
        screen = qobject_cast<LocationScreen *>(f->root->navigator()->top());
        QTRY_VERIFY(shown(QStringLiteral("locationMyLocation")));
        shownAs<QAbstractButton>(QStringLiteral("locationMyLocation"))->click();
        // The button is enabled again when the search gives up, here after the limit of one second
        // given to the screen above.
        QTRY_VERIFY_WITH_TIMEOUT(shownAs<QAbstractButton>(QStringLiteral("locationMyLocation"))->isEnabled(), TLM_CONDITION_WAIT_MS);
        QTRY_COMPARE(f->snackText(), QStringLiteral("Couldn't get your location. Allow Location for this app in Settings and try again."));
        QVERIFY(!screen->ownPosition());
        // Closed here and not left to cleanup, because the screen was given a pointer to the local
        // nowhere.
        closeScreen();
    }

    // Everything at once, wide and narrow (also the screenshots): a day of
    // nearby stays with one chosen, the own position, the fix with its
    // circle and pin; the first tile source fails, so the map shows the
    // next one and its attribution.
    void everything_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1200;
        QTest::newRow("narrow") << 760;
    }
    void everything()
    {
        QFETCH(int, width);
        // An empty cache, so the first source's tiles are asked of the
        // double (which refuses them) rather than read from earlier tests.
        tileNetwork = std::make_unique<maptest::FreshTileNetwork>();
        // The first source refuses its tiles, which makes the map move on to the next.
        tiles->setAnswer(TileServerDouble::Source::osm, TileServerDouble::Answer::notFound);
        const QDateTime start(QDate::currentDate(), QTime(0, 5));
        QJsonArray day;
        const double path[][2] = {{21.0285, 105.8480}, {21.0310, 105.8505}, {21.0335, 105.8520}, {21.0350, 105.8535}};
        // The stays begin 20 minutes apart and last 12 each: 00:05 to 00:17, 00:25 to 00:37, 00:45
        // to 00:57 and 01:05 to 01:17. The second and fourth come from the network, the others
        // from GPS.
        for (int i = 0; i < 4; ++i)
            day.append(fixJson(path[i][0], path[i][1], 20, i % 2 ? "network" : "gps", start.addSecs(i * 1200), 12));
        player->setHistory(kPhone, day);
        setFix(kPhone, 21.0355, 105.8542, 150, 60);
        f->root->resize(width, 900);
        feed->setPosition(std::pair{21.0300, 105.8570});
        openScreen(kPhone);
        QTRY_COMPARE(dayPage(), 3);
        shownAs<QAbstractButton>(QStringLiteral("locationOwn"))->click();
        QTRY_VERIFY(screen->ownPosition());
        QTRY_COMPARE(textOf(QStringLiteral("locationFromMe")).isEmpty(), false);
        MapView *map = screen->findChild<LocationMapView *>()->map();
        auto *attribution = map->findChild<QLabel *>(QStringLiteral("mapAttribution"));
        // Tile sources are shared by the whole run: after earlier failures the
        // switch to the next source can wait out a retry (up to 60 s).
        QTRY_VERIFY_WITH_TIMEOUT(attribution->text().contains(QStringLiteral("Esri")), 90000);
        // The rows run newest first, so row 1 is the stay of 00:45.
        QTest::mouseClick(screen->findChildren<QWidget *>(QStringLiteral("locationHistoryRow")).at(1), Qt::LeftButton);
        // Choosing a stay brings the camera close to it; this moves it back out so that the stays,
        // the device and the own position can be seen together.
        QVERIFY(screen->camera()->moveTo({21.0320, 105.8525}, 15.4));
        // Some tiles loaded and none pending, so the picture has no gaps.
        QTRY_VERIFY(map->loadedTileCount() > 0 && map->pendingTileCount() == 0);
        // The wait costs seconds and matters only for a picture, so it is left out when none is
        // taken.
        if (DevicesFixture::shooting())
            QTRY_VERIFY_WITH_TIMEOUT(f->snackText().isEmpty(), TLM_CONDITION_WAIT_MS);
        f->shoot(QStringLiteral("location_") + QLatin1String(QTest::currentDataTag()));
        feed->setPosition(std::nullopt);
        // The tile double serves both rows and later tests, so the first source answers again from
        // here on.
        tiles->setAnswer(TileServerDouble::Source::osm, TileServerDouble::Answer::tile);
    }
};

QTEST_MAIN(TestLocationScreen)
#include "tst_location_screen.moc"
