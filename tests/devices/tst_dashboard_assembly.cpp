// The device dashboard as the app assembles it: the home screen over the
// whole family-service double (every player, the update manifest), with
// the dashboard, device menu and self-update registered as at start-up, and
// the app lock's PIN asked before the password card's changes.
#include "app/account/app_update_controller.h"
#include "app/account/confirm_with_local_lock.h"
#include "app/account/local_lock_controller.h"
#include "app/account/lock_destinations.h"
#include "app/account/pin_dialog.h"
#include "app/account/pin_field.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_menu.h"
#include "app/devices/update_controller_manifest.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/screen.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/live_session_text.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/account/memory_lock_preferences.h"
#include "tests/devices/dashboard_family.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/family_service_players.h"
#include "tests/support/family/location_player.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPin = QStringLiteral("2468");

QString ago(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate);
}

// What a child program reports when everything is wrong at once: weakened
// protection, a pending Internet request, long offline, paused, its time
// used up, permissions missing (notifications among them) and an old child
// program.
QJsonObject everyIssue()
{
    QJsonObject device = dashboardfamily::deviceWithIssues(QStringLiteral("dev-issues"));
    QJsonObject policy = device.value("policy").toObject();
    policy.insert("lockedNow", false);
    device.insert("policy", policy);
    QJsonObject status = device.value("status").toObject();
    status.insert("lockReason", "dailyLimit");
    status.insert("appVersion", "2.9.0");
    QJsonObject perms = status.value("perms").toObject();
    perms.insert("notifications", false);
    status.insert("perms", perms);
    device.insert("status", status);
    return device;
}

} // namespace

class TestDashboardAssembly : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<FamilyServicePlayers> players;
    std::unique_ptr<LocalLockController> lock;
    std::unique_ptr<AppUpdateController> updates;
    std::unique_ptr<UpdateControllerManifest> manifest;
    QPointer<HomeScreen> home;
    std::unique_ptr<LocationPlayer> located;

    // A widget of that name the parent can see now.
    QWidget *shown(const QString &name) const
    {
        for (QWidget *w : f->root->window()->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const FamilyRequest &r : f->service->requests())
            n += r.method == method && r.path == path;
        return n;
    }
    void select(const QString &deviceId)
    {
        f->store->selectDevice(deviceId);
        QTRY_VERIFY(home->findChild<DeviceDashboard *>() && home->findChild<DeviceDashboard *>()->deviceId() == deviceId);
        QTest::qWait(50); // the page's pass after the change
    }
    void click(const QString &name)
    {
        QTRY_VERIFY2(shown(name), qPrintable(name));
        if (auto *button = qobject_cast<QAbstractButton *>(shown(name)))
            button->click();
        else
            QTest::mouseClick(shown(name), Qt::LeftButton); // a card
    }
    void typeInto(const QString &name, const QString &text)
    {
        QTRY_VERIFY2(shown(name), qPrintable(name));
        QTest::keyClicks(shown(name), text);
    }
    void enterPin(const QString &pin)
    {
        QTRY_VERIFY(shown(QStringLiteral("pinDialog")));
        auto *field = shown(QStringLiteral("pinDialog"))->findChild<PinField *>();
        QVERIFY(field);
        field->input()->setFocus();
        QTest::keyClicks(field->input(), pin);
        QTest::keyClick(field->input(), Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        ServiceFamilyState &state = f->service->state();
        state.family.insert("devices", QJsonArray{dashboardfamily::computer(), dashboardfamily::macbook(), dashboardfamily::phone(),
                                                  dashboardfamily::iphone(), dashboardfamily::samsungTv(), everyIssue()});
        state.setPendingRequests(QJsonArray{QJsonObject{{"kind", "internet"}, {"id", "req-net"}, {"device_id", "dev-issues"},
                                                        {"minutes", 30}, {"message", ""}, {"created_at", ago(60)}}});
        players = std::make_unique<FamilyServicePlayers>(*f->service);
        tlmtest::runTask(f->session->family().loadFamily());
        QCOMPARE(f->store->state().devices.size(), 6);

        // The app lock with a PIN, asked as the app asks it.
        auto auth = std::make_shared<FakeLocalAuthenticator>();
        auth->supported = false;
        lock = std::make_unique<LocalLockController>(std::make_shared<MemoryLockPreferences>(), auth);
        tlmtest::runTask(lock->setParentPin(kPin));
        LocalLockController *controller = lock.get();
        const LocalLockConfirm confirm = [controller](QWidget *context, QString reason) {
            return confirmWithLocalLock(*controller, std::move(reason), pinDialogOpener(controller, context));
        };

        // The self-update reads the manifest the double's download site serves.
        AppUpdateController::Options options;
        options.manifestUrl = players->updates.manifestUrl();
        options.allowedHosts = {QStringLiteral("127.0.0.1")};
        options.ssl.setCaCertificates({f->tls.caCertificate()});
        options.readInstalledVersion = [] { return std::pair<QString, QString>(QStringLiteral("1.0.0"), QString()); };
        options.exitProcess = [](int) {};
        updates = std::make_unique<AppUpdateController>(options);
        manifest = std::make_unique<UpdateControllerManifest>(*updates);

        registerDeviceDashboard(confirm, [this] { return manifest.get(); });
        registerDeviceMenu(confirm);
        registerUpdateDestinations(updates.get());

        // The how-to-use page has been seen: the home screen stays on top.
        QVERIFY(openPreferences() && openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true));
        f->store->selectDevice(QStringLiteral("dev-pc"));
        home = new HomeScreen(*f->session);
        f->root->resize(1200, 1800);
        f->root->navigator()->push(home);
        QVERIFY(QTest::qWaitForWindowExposed(f->root->window()));
        // The home screen's start reads the manifest.
        QTRY_COMPARE(players->updates.manifestReads, 1);
    }

    void cleanupTestCase()
    {
        setHomeTabContent(HomeTab::overview, {});
        for (const char *key : {"uninstallCode", "checkUpdate", "update", "add", "linkCode", "renameChild",
                                "renameDevice", "move", "remove", "security"})
            setHomeDestination(QLatin1String(key), {});
        setAvailableUpdateSource({});
        setHomeStartHook(QStringLiteral("updateCheck"), {});
        f.reset();
    }

    void cardsAndButtons_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // What every device but the TV shows, and what no device shows until
        // its screen exists.
        const QStringList common{"statusCard", "statusCard.lock", "statusCard.extraTime", "rule.screenTime",
                                 "rule.password", "rule.web", "rule.schedules", "addDeviceForChild", "locationCard"};
        const QStringList later{"statusCard.chat", "statusCard.call", "statusCard.camera", "statusCard.remote",
                                "statusCard.files", "statusCard.quickBlock",
                                "rule.screenshots", "rule.language", "locationOpenMap"};
        QTest::newRow("Windows computer")
            << "dev-pc"
            << common + QStringList{"statusCard.powerOff", "runningAppsCard", "lockAll", "rule.power", "rule.apps", "topAppsCard", "childUpdate.title"}
            << later + QStringList{"tvDeviceCard", "statusCard.screenOff", "missingPermissionsCard", "iosLimitsCard"};
        QTest::newRow("macOS computer")
            << "dev-mac" << common + QStringList{"statusCard.powerOff", "runningAppsCard", "lockAll", "rule.power", "rule.apps", "topAppsCard"}
            << later + QStringList{"tvDeviceCard", "statusCard.screenOff", "childUpdate.title", "iosLimitsCard"};
        QTest::newRow("Android phone")
            << "dev-phone" << common + QStringList{"statusCard.screenOff", "runningAppsCard", "lockAll", "rule.power", "rule.apps", "topAppsCard"}
            << later + QStringList{"tvDeviceCard", "statusCard.powerOff", "missingPermissionsCard", "childUpdate.title"};
        QTest::newRow("iPhone")
            << "dev-iphone" << common + QStringList{"iosProtectionCard", "iosLimitsCard", "topAppsCard"}
            << later + QStringList{"tvDeviceCard", "statusCard.powerOff", "statusCard.screenOff", "runningAppsCard", "rule.power", "rule.apps",
                                   "childUpdate.title", "lockAll"};
        QTest::newRow("Samsung TV")
            << "dev-tv" << QStringList{"tvDeviceCard", "tvPowerChip"}
            << later + common + QStringList{"runningAppsCard", "topAppsCard", "rule.power", "rule.apps", "missingPermissionsCard"};
        QTest::newRow("every issue")
            << "dev-issues"
            << common + QStringList{"protectionCard", "issue0", "issue1", "issue2", "issue3", "missingPermissionsCard",
                                    "perm.notifications", "childUpdate.title", "statusCard.screenOff", "statusCard.endPause", "rule.apps"}
            << later + QStringList{"tvDeviceCard", "statusCard.powerOff", "issue4"};
    }

    void cardsAndButtons()
    {
        QFETCH(QString, device);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        select(device);
        for (const QString &name : present)
            QTRY_VERIFY2(shown(name), qPrintable(name + QStringLiteral(" is not shown")));
        for (const QString &name : absent)
            QVERIFY2(!shown(name), qPrintable(name + QStringLiteral(" is shown")));
        f->shoot(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    }

    // The location card's locate button asks once, shows "locating" while it
    // waits, and ends quietly once the device's fresh fix arrives.
    void locateNowFromTheCard()
    {
        located = std::make_unique<LocationPlayer>(*f->service); // a fix right after the request
        select(QStringLiteral("dev-phone"));
        QTRY_VERIFY(shown(QStringLiteral("locationLocate")));
        const int before = requestsTo("POST", QStringLiteral("/v1/devices/dev-phone/locate"));
        auto *button = qobject_cast<QAbstractButton *>(shown(QStringLiteral("locationLocate")));
        button->click();
        QTRY_VERIFY(shown(QStringLiteral("locationLocate"))
                    && !shown(QStringLiteral("locationLocate"))->isEnabled());
        button = qobject_cast<QAbstractButton *>(shown(QStringLiteral("locationLocate")));
        QCOMPARE(button->text(), QStringLiteral("Finding location…"));
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("locationLocate")) && shown(QStringLiteral("locationLocate"))->isEnabled(),
                                 8000);
        QCOMPARE(requestsTo("POST", QStringLiteral("/v1/devices/dev-phone/locate")), before + 1);
        QVERIFY(!f->snackText().startsWith(QStringLiteral("Request sent")));
    }

    // The texts of the placed cards: the Internet request as the requests
    // tab words it, the notifications permission by its name, today's apps
    // by their names, and the main menu button's tooltip.
    void placedCardTexts()
    {
        const S &s = currentCatalogue();
        select(QStringLiteral("dev-issues"));
        QTRY_VERIFY(shown(QStringLiteral("issue0.title")));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("issue0.title")))->text(),
                 liveSessionText(QStringLiteral("qb.req"), {{"child", "Bao"}, {"minutes", formatShortDuration(30)}}));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("perm.notifications")))->text(), s.permissionNotifications());
        select(QStringLiteral("dev-pc"));
        QTRY_VERIFY(shown(QStringLiteral("topApps.row0")));
        QStringList names;
        for (int i = 0; i < 3; ++i)
            names << qobject_cast<QLabel *>(shown(QStringLiteral("topApps.row%1").arg(i)))->text();
        QCOMPARE(names, (QStringList{"Minecraft", "Google Chrome", "Word"}));
        QCOMPARE(qobject_cast<QToolButton *>(shown(QStringLiteral("mainMenuButton")))->toolTip(), s.homeMenu());
    }

    // Screen off: asked first; a yes sends the shut-down command (an
    // Android device turns its screen off for it), a no sends nothing.
    void screenOffAsksFirst()
    {
        select(QStringLiteral("dev-phone"));
        const QString path = QStringLiteral("/v1/devices/dev-phone/command");
        const int before = requestsTo("POST", path);
        click(QStringLiteral("statusCard.screenOff"));
        QTRY_VERIFY(shown(QStringLiteral("confirmDialog")));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("dialogTitle")))->text(),
                 liveSessionText(QStringLiteral("scr.offTitle"), {{"name", "Lan's phone"}}));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("dialogBody")))->text(), liveSessionText(QStringLiteral("scr.offBody")));
        click(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!shown(QStringLiteral("confirmDialog")));
        QCOMPARE(requestsTo("POST", path), before);
        click(QStringLiteral("statusCard.screenOff"));
        click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(requestsTo("POST", path), before + 1);
        QCOMPARE(f->service->lastRequest().json().toObject().value("type").toString(), QStringLiteral("shutdown"));
    }

    // The password card opens the password screen, whose three changes each
    // ask the parent's PIN: a wrong PIN sends nothing, the right one sends.
    // The rows run in order: "remove" removes what "set" stored.
    void passwordCardAsksThePin_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("set") << "childPassword.save" << QByteArray("PUT") << "/v1/devices/dev-pc/policy";
        QTest::newRow("remove") << "childPassword.remove" << QByteArray("PUT") << "/v1/devices/dev-pc/policy";
        QTest::newRow("removal code") << "childPassword.removalCode" << QByteArray("POST") << "/v1/devices/dev-pc/uninstall-code";
    }

    void passwordCardAsksThePin()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        select(QStringLiteral("dev-pc"));
        for (const bool right : {false, true}) {
            const int before = requestsTo(method, path);
            click(QStringLiteral("rule.password"));
            QTRY_VERIFY(shown(QStringLiteral("childPasswordScreen")));
            auto *screen = qobject_cast<Screen *>(shown(QStringLiteral("childPasswordScreen")));
            if (action == QLatin1String("childPassword.save")) {
                typeInto(QStringLiteral("childPassword.password"), QStringLiteral("secret7"));
                typeInto(QStringLiteral("childPassword.confirm"), QStringLiteral("secret7"));
            }
            click(action);
            if (action == QLatin1String("childPassword.remove"))
                click(QStringLiteral("confirmButton")); // the remove question comes before the PIN
            enterPin(right ? kPin : QStringLiteral("1357"));
            if (!right) {
                // The dialog stays with its error; cancelling ends the flow.
                QTRY_VERIFY(shown(QStringLiteral("pinError"))
                            && !qobject_cast<QLabel *>(shown(QStringLiteral("pinError")))->text().isEmpty());
                click(QStringLiteral("cancelButton"));
                QTRY_VERIFY(!shown(QStringLiteral("pinDialog")));
                QTest::qWait(200);
                QCOMPARE(requestsTo(method, path), before);
                screen->close();
                QTRY_VERIFY(!shown(QStringLiteral("childPasswordScreen")));
                continue;
            }
            QTRY_COMPARE(requestsTo(method, path), before + 1);
            if (action == QLatin1String("childPassword.removalCode")) {
                QTRY_VERIFY(shown(QStringLiteral("removalCodeDialog")));
                qobject_cast<Screen *>(shown(QStringLiteral("removalCodeDialog")))->close();
                screen->close();
            }
            QTRY_VERIFY(!shown(QStringLiteral("childPasswordScreen")));
        }
    }

    // The menu's check for updates shows what the manifest says; a newer
    // release of this program puts the update entry first in the menu.
    void updateEntriesWired()
    {
        QVERIFY(hasHomeDestination(QStringLiteral("checkUpdate")));
        QVERIFY(!availableUpdateVersion());
        QJsonObject published{{"parent-windows", UpdateManifestPlayer::entry(f->service->baseUrl(), "1.2.0", "setup.exe")}};
        players->updates.setManifest(published);
        const int reads = players->updates.manifestReads;
        homeDestination(QStringLiteral("checkUpdate"))({*f->session, home, nullptr});
        QTRY_VERIFY(shown(QStringLiteral("updateCheckDialog")));
        QTRY_VERIFY(shown(QStringLiteral("installButton")));
        QCOMPARE(players->updates.manifestReads, reads + 1);
        QCOMPARE(availableUpdateVersion(), std::optional<QString>(QStringLiteral("1.2.0")));
        click(QStringLiteral("closeButton"));
        QTRY_VERIFY(!shown(QStringLiteral("updateCheckDialog")));
        // The main menu as it opens now: the update entry first, the check last.
        auto *menu = home->findChild<QMenu *>(QStringLiteral("mainMenu"));
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        QStringList keys;
        for (QAction *action : menu->actions()) {
            if (!action->objectName().isEmpty())
                keys << action->objectName();
        }
        QCOMPARE(keys.value(0), QStringLiteral("menu:update"));
        QCOMPARE(keys.value(keys.size() - 1), QStringLiteral("menu:checkUpdate"));
    }
};

QTEST_MAIN(TestDashboardAssembly)
#include "tst_dashboard_assembly.moc"
