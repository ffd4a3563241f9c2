/*
 * Checks how a device's position is put into words and links: the share text, the map and
 * directions addresses, the detail line and the location card with no position, with one and with
 * location off. One DevicesFixture, made before the first test and freed after the last, serves
 * all the tests, so the card test first sets the store to the state it needs. fixAt() supplies the
 * same point each time, which is why one pair of coordinates recurs in the expected links.
 */
#include "app/devices/location_card.h"
#include "app/kit/location_actions.h"
#include "app/kit/language_choice.h"
#include "tests/devices/devices_fixture.h"
#include "tests/service/store_edits.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>
#include <QGuiApplication>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {
// Sets at and until to the same moment. A battery or charging argument left out stays empty, which
// means unknown rather than zero or false.
LocationFix fixAt(const QDateTime &until, std::optional<int> battery = {}, std::optional<bool> charging = {})
{
    LocationFix fix;
    fix.latitude = 21.0285;
    fix.longitude = 105.8542;
    fix.accuracyMeters = 15;
    fix.at = until;
    fix.until = until;
    fix.batteryPercent = battery;
    fix.charging = charging;
    return fix;
}
// Catches the addresses the app opens outside itself.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // setUrlHandler() finds this slot by the string "open", so a rename here must be made there
    // too; the compiler won't notice a mismatch.
    void open(const QUrl &url) { urls.append(url); }
};
} // namespace

class TestLocation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DevicesFixture> f;

    const ChildDevice &device(const QString &id)
    {
        const ChildDevice *held = f->store->state().device(id);
        // QVERIFY can't be used here: on failure it does a plain return, and this function has to
        // return a reference. qFatal ends the run instead.
        if (!held)
            qFatal("no device %s", qPrintable(id));
        return *held;
    }

    void setLocationEnabled(const QString &id, bool on)
    {
        editDevice(*f->store, id, [on](ChildDevice &d) { d.policy.locationEnabled = on; });
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    // Runs before every test function and data row. The expected texts are written in English, so
    // the language must be set first.
    void init() { chooseLanguage(QStringLiteral("en")); }

    void shareTextAndLink()
    {
        const QDateTime now(QDate(2026, 12, 26), QTime(10, 0));
        const QDateTime yesterday(QDate(2026, 12, 25), QTime(8, 5));
        QCOMPARE(locationShareTime(yesterday, now), QStringLiteral("08:05 25/12"));
        QCOMPARE(locationShareTime(QDateTime(now.date(), QTime(8, 5)), now), QStringLiteral("08:05"));
        // Coordinates are written with six decimals, so 21.0285 becomes 21.028500.
        QVERIFY(locationMapLink(fixAt(now)).endsWith("/maps/search/?api=1&query=21.028500,105.854200"));
        QCOMPARE(buildLocationShareText("Minh", fixAt(yesterday), now),
                 "Minh's location at 08:05 25/12 (±15 m):\n" + locationMapLink(fixAt(yesterday)));
    }

    void directionsOpenOutside()
    {
        UrlCatcher catcher;
        // The handler is global to the process and keeps a real browser from opening.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const LocationFix to = fixAt(QDateTime::currentDateTime());
        openDirections(to);
        openDirections(to, GeoPoint{10.7626, 106.6602});
        // Unset before the checks, because a failing QCOMPARE returns at once and would leave the
        // handler in place for later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls.at(0).toString(),
                 QStringLiteral("https://www.google.com/maps/dir/?api=1&destination=21.028500,105.854200"));
        QCOMPARE(catcher.urls.at(1).toString(), QStringLiteral("https://www.google.com/maps/dir/?api=1"
                                                               "&origin=10.762600,106.660200&destination=21.028500,105.854200"));
    }

    void detailLine_data()
    {
        QTest::addColumn<int>("battery"); // -1: unknown
        QTest::addColumn<bool>("charging");
        QTest::addColumn<QString>("line");
        QTest::newRow("no battery") << -1 << false << "Wi-Fi / mobile network · ±15 m";
        QTest::newRow("battery") << 85 << false << "Wi-Fi / mobile network · ±15 m · Battery 85%";
        QTest::newRow("charging") << 85 << true << "Wi-Fi / mobile network · ±15 m · Battery 85% · charging";
    }
    void detailLine()
    {
        QFETCH(int, battery);
        QFETCH(bool, charging);
        QFETCH(QString, line);
        // Battery -1 becomes an empty optional, while charging is passed as a known value in each
        // row; false adds no text to the line.
        const auto fix = fixAt(QDateTime::currentDateTime(), battery < 0 ? std::nullopt : std::optional<int>(battery), charging);
        QCOMPARE(locationDetailLine(fix), line);
    }

    // No position yet (computer and phone hints), a position with its
    // buttons, and location off with the switch-on button.
    void card()
    {
        setLocationEnabled("dev-pc-minh", true);
        setLocationEnabled("dev-phone-lan", true);
        f->store->replaceLocations({});
        auto *pc = new LocationCard(*f->session, "dev-pc-minh", f->root.get());
        auto *phone = new LocationCard(*f->session, "dev-phone-lan", f->root.get());
        pc->show();
        phone->show();
        // The card updates through the event loop, so the test polls for the label. The checks
        // after it can then look once.
        QTRY_VERIFY(pc->findChild<QLabel *>("locationNone"));
        QVERIFY(pc->findChild<QLabel *>("locationNone")->text().contains("Turn on Location services on the computer"));
        QVERIFY(phone->findChild<QLabel *>("locationNone")->text().contains("Allow all the time"));
        QVERIFY(!pc->findChild<QWidget *>("locationShare"));

        // 300 seconds ago gives "Updated 5 min ago". Charging is left unknown, so the detail line
        // ends at the battery.
        f->store->setDeviceLocation("dev-pc-minh", fixAt(QDateTime::currentDateTime().addSecs(-300), 40));
        QTRY_VERIFY(pc->findChild<QLabel *>("locationUpdated"));
        QCOMPARE(pc->findChild<QLabel *>("locationUpdated")->text(), QStringLiteral("Updated 5 min ago"));
        QCOMPARE(pc->findChild<QLabel *>("locationDetail")->text(), QStringLiteral("Wi-Fi / mobile network · ±15 m · Battery 40%"));
        pc->findChild<QAbstractButton *>("locationCopyLink")->click();
        QVERIFY(QGuiApplication::clipboard()->text().endsWith("query=21.028500,105.854200"));

        // The reply must be in place before the switch-on button is clicked below, since that
        // click saves the policy.
        f->service->route("PUT", "/v1/devices/dev-phone-lan/policy", FamilyReply::json(QJsonObject{{"ok", true}}));
        setLocationEnabled("dev-phone-lan", false);
        QTRY_VERIFY(phone->findChild<QLabel *>("locationOff"));
        phone->findChild<QAbstractButton *>("locationTurnOn")->click();
        QTRY_VERIFY(phone->findChild<QLabel *>("locationNone"));
        QVERIFY(device("dev-phone-lan").policy.locationEnabled);
        if (DevicesFixture::shooting()) {
            auto *page = new QWidget(f->root.get());
            page->setAutoFillBackground(true);
            page->setGeometry(f->root->rect());
            pc->setParent(page);
            pc->setGeometry(24, 24, 560, 150);
            phone->setParent(page);
            phone->setGeometry(24, 200, 560, 150);
            page->show();
            pc->show();
            phone->show();
            f->shoot("location_cards");
            // The page is now the parent of both cards and deletes them, so the test returns
            // before the deletes below would free them again.
            delete page;
            return;
        }
        delete pc;
        delete phone;
    }
};

// The .moc include that follows is needed because classes with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(TestLocation)
#include "tst_location.moc"
