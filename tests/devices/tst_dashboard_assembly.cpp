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
#include "app/devices/device_issue_cards.h"
#include "app/devices/device_menu.h"
#include "app/devices/update_controller_manifest.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_rail.h"
#include "app/devices/device_widgets.h"
#include "app/kit/action_tile.h"
#include "app/kit/app_theme.h"
#include "app/kit/elided_title_label.h"
#include "app/kit/location_screen_hook.h"
#include "app/kit/setting_switch.h"
#include "app/kit/device_rule_screens.h"
#include "app/kit/rule_editor_openers.h"
#include "app/rules/rule_screens.h"
#include "app/reports/location_screen.h"
#include "app/rules/rule_editors.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/screen.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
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
#include "tests/support/map/tile_server_double.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>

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
    std::unique_ptr<TileServerDouble> tiles;
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<FamilyServicePlayers> players;
    std::unique_ptr<LocalLockController> lock;
    std::unique_ptr<AppUpdateController> updates;
    std::unique_ptr<UpdateControllerManifest> manifest;
    QPointer<HomeScreen> home;
    std::unique_ptr<LocationPlayer> located;

    // A widget of that name inside `within` that the parent can see now.
    static QWidget *shown_in(QWidget *within, const QString &name)
    {
        for (QWidget *w : within->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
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
        // The location screen's map tiles from a loopback double, set before any map exists.
        tiles = std::make_unique<TileServerDouble>();
        QVERIFY(tiles->listen());
        qputenv("TLM_MAP_TILE_TEMPLATES", tiles->builtInTemplatesSetting().toUtf8());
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
        updates = std::make_unique<AppUpdateController>(f->updateOptions(players->updates.manifestUrl()));
        manifest = std::make_unique<UpdateControllerManifest>(*updates);

        registerDeviceDashboard(confirm, [this] { return manifest.get(); });
        registerRuleEditors();
        registerRuleScreens();
        registerDeviceMenu(confirm);
        SecuritySettingsPage::Account account;
        account.passwordAccountEmail = [] { return std::optional<QString>(); };
        registerLockDestinations(lock.get(), updates.get(), account);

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
        setDeviceCard(deviceRuleScreens::modeCards, {});
        for (const char *key : {"webFilter", "appRules", "schedules"})
            setRuleEditorFactory(QLatin1String(key), {});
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
        const QStringList common{"statusCard", "statusCard.platform", "statusCard.lock", "statusCard.extraTime", "rule.screenTime",
                                 "rule.password", "rule.web", "rule.schedules", "addDeviceForChild", "locationCard",
                                 "rule.language", "modeCards", "mode.hour", "mode.morning", "mode.meal"};
        const QStringList later{"statusCard.chat", "statusCard.call", "statusCard.camera", "statusCard.remote",
                                "statusCard.files", "rule.screenshots", "locationOpenMap"};
        QTest::newRow("Windows computer")
            << "dev-pc"
            << common + QStringList{"statusCard.powerOff", "runningAppsCard", "lockAll", "rule.power", "rule.apps", "topAppsCard", "childUpdate.title",
                                    "statusCard.quickBlock", "mode.study"}
            << later + QStringList{"tvDeviceCard", "statusCard.screenOff", "missingPermissionsCard", "iosLimitsCard"};
        QTest::newRow("macOS computer")
            << "dev-mac" << common + QStringList{"statusCard.powerOff", "runningAppsCard", "lockAll", "rule.power", "rule.apps", "topAppsCard"}
            << later + QStringList{"tvDeviceCard", "statusCard.screenOff", "childUpdate.title", "iosLimitsCard"};
        QTest::newRow("Android phone")
            << "dev-phone" << common + QStringList{"statusCard.screenOff", "runningAppsCard", "lockAll", "rule.power", "rule.apps", "topAppsCard",
                                                    "statusCard.quickBlock", "mode.study"}
            << later + QStringList{"tvDeviceCard", "statusCard.powerOff", "missingPermissionsCard", "childUpdate.title"};
        QTest::newRow("iPhone")
            << "dev-iphone" << common + QStringList{"iosProtectionCard", "iosLimitsCard", "topAppsCard"}
            << later + QStringList{"tvDeviceCard", "statusCard.powerOff", "statusCard.screenOff", "runningAppsCard", "rule.power", "rule.apps",
                                   "childUpdate.title", "lockAll"};
        QTest::newRow("Samsung TV")
            << "dev-tv" << QStringList{"tvDeviceCard", "tvPowerChip", "tvRule.screenTime", "tvRule.schedules"}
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

    // The wide home screen's rail: the children in the order of their first
    // device, each with an avatar and its devices under it (Lan's TV, listed
    // after An's iPhone, under Lan), an online or neutral dot per device,
    // renaming for the owner, and the version footer.
    void railGroupsTheChildren()
    {
        select(QStringLiteral("dev-pc"));
        QTRY_VERIFY(shown(QStringLiteral("deviceSidePanel")));
        QWidget *rail = shown(QStringLiteral("deviceSidePanel"));
        QVERIFY(qobject_cast<DeviceRail *>(rail));
        QVERIFY(!shown(QStringLiteral("sideDevices"))); // the home screen's own list is gone
        const auto top = [rail](QWidget *w) { return w->mapTo(rail, QPoint(0, 0)).y(); };
        const QList<std::pair<QString, QStringList>> children{{"Minh", {"dev-pc", "dev-mac"}},
                                                              {"Lan", {"dev-phone", "dev-tv"}},
                                                              {"An", {"dev-iphone"}},
                                                              {"Bao", {"dev-issues"}}};
        int previous = -1;
        for (const auto &[child, devices] : children) {
            QWidget *header = shown(QStringLiteral("rail.child.") + child);
            QVERIFY2(header, qPrintable(child));
            QVERIFY2(shown(QStringLiteral("rail.child.") + child + QStringLiteral(".avatar")), qPrintable(child));
            QVERIFY2(shown(QStringLiteral("rail.child.") + child + QStringLiteral(".rename")), qPrintable(child));
            QVERIFY2(top(header) > previous, qPrintable(child));
            previous = top(header);
            for (const QString &id : devices) {
                QWidget *entry = shown(QStringLiteral("rail.device.") + id);
                QVERIFY2(entry && top(entry) > previous, qPrintable(id));
                previous = top(entry);
            }
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const ChildDevice &device : f->store->state().devices) {
            QWidget *dot = shown(QStringLiteral("rail.device.") + device.id + QStringLiteral(".dot"));
            QVERIFY2(dot, qPrintable(device.id));
            QCOMPARE(dot->property("colour").toString(),
                     isDeviceOnline(device, now) ? QStringLiteral("green") : QStringLiteral("neutral"));
        }
        QCOMPARE(shown(QStringLiteral("rail.device.dev-pc.dot"))->property("colour").toString(), QStringLiteral("green"));
        QCOMPARE(shown(QStringLiteral("rail.device.dev-issues.dot"))->property("colour").toString(), QStringLiteral("neutral"));
        QVERIFY(shown(QStringLiteral("rail.device.dev-pc"))->property("kind").toString().contains(u"selected"));
        // Another device chosen in the rail: the dashboard shows it.
        QTest::mouseClick(shown(QStringLiteral("rail.device.dev-tv")), Qt::LeftButton);
        QTRY_VERIFY(shown(QStringLiteral("tvDeviceCard")));
        QVERIFY(shown(QStringLiteral("rail.device.dev-tv"))->property("kind").toString().contains(u"selected"));
        // The footer: the version, the check for updates, and no update row
        // while the manifest publishes nothing newer.
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("rail.version")))->text(),
                 currentCatalogue().aboutVersionText(QStringLiteral("1.0.0")));
        QVERIFY(shown(QStringLiteral("rail.checkUpdates")));
        QVERIFY(!shown(QStringLiteral("rail.update")));
        f->shoot(QStringLiteral("home-rail-wide"));
    }

    // The narrow layout's picker: per device its platform, online dot and
    // presence line, the current one marked; choosing a row selects it.
    void narrowPickerShowsPresence()
    {
        select(QStringLiteral("dev-pc"));
        f->root->resize(760, 1800);
        QTRY_VERIFY(shown(QStringLiteral("homeNarrow")));
        QTRY_VERIFY(shown(QStringLiteral("deviceSwitcher")));
        auto *menu = shown(QStringLiteral("deviceSwitcher"))->findChild<QMenu *>(QStringLiteral("deviceSwitcher.menu"));
        QVERIFY(menu);
        menu->popup(shown(QStringLiteral("deviceSwitcher"))->mapToGlobal(QPoint(0, 40)));
        QTRY_VERIFY(menu->isVisible());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const S &s = currentCatalogue();
        for (const ChildDevice &device : f->store->state().devices) {
            const QString name = QStringLiteral("picker.") + device.id;
            auto *presence = menu->findChild<QLabel *>(name + QStringLiteral(".presence"));
            QVERIFY2(presence, qPrintable(name));
            QCOMPARE(presence->text(), presenceText(device, now));
            QCOMPARE(menu->findChild<QWidget *>(name + QStringLiteral(".current")) != nullptr, device.id == QLatin1String("dev-pc"));
        }
        QCOMPARE(menu->findChild<QLabel *>(QStringLiteral("picker.dev-pc.presence"))->text(), s.devicePresenceOnline());
        if (DevicesFixture::shooting()) {
            QTest::qWait(200);
            tlmtest::saveScreenshot(menu, QStringLiteral("home-picker-narrow"));
            f->shoot(QStringLiteral("home-narrow"));
        }
        QAction *lan = nullptr;
        for (QAction *action : menu->actions())
            lan = action->objectName() == QLatin1String("deviceSwitcher.dev-phone") ? action : lan;
        QVERIFY(lan);
        lan->trigger();
        QTRY_COMPARE(f->store->state().selectedDeviceId, std::optional<QString>(QStringLiteral("dev-phone")));
        menu->close();
        f->root->resize(1200, 1800);
        QTRY_VERIFY(shown(QStringLiteral("homeWide")));
    }

    // At a 960-wide window and in the narrow layout, in English and German,
    // the status card's buttons, its presence pill, the update card's
    // button and the lock-all button lie wholly inside the page: rows wrap
    // rather than cut a button off.
    void buttonRowsWrapAtNarrowWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        for (const int width : {960, 760})
            for (const char *language : {"en", "de"})
                QTest::addRow("%d, %s", width, language) << width << language;
    }
    void buttonRowsWrapAtNarrowWidths()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        // As the app does after a change of language: the screen built anew.
        publishCatalogue(lookupCatalogue(language));
        home->rebuild();
        f->root->resize(width, 1800);
        select(QStringLiteral("dev-pc"));
        QTRY_VERIFY(shown(QStringLiteral("statusCard.powerOff")));
        QTRY_VERIFY(shown(QStringLiteral("childUpdate.button")));
        auto *dashboard = home->findChild<DeviceDashboard *>();
        QWidget *viewport = dashboard->findChild<QWidget *>(QStringLiteral("deviceDashboard.scroll"));
        QVERIFY(viewport);
        // The layout passes the resize posted, done now rather than waited for.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QRect visible(QPoint(0, 0), viewport->size());
        QStringList names{"statusCard.presence.pill", "childUpdate.button", "lockAll.button"};
        for (QWidget *w : shown(QStringLiteral("statusCard.actions"))->findChildren<QPushButton *>())
            names << w->objectName();
        QVERIFY(names.contains(QStringLiteral("statusCard.powerOff")));
        for (const QString &name : std::as_const(names)) {
            QWidget *w = shown_in(dashboard, name);
            QVERIFY2(w, qPrintable(name));
            const QRect at(w->mapTo(viewport, QPoint(0, 0)), w->size());
            QVERIFY2(visible.contains(at), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6 wide")
                                                          .arg(name).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                                          .arg(visible.width())));
        }
        // The power button's label is whole on its lines.
        auto *label = qobject_cast<QLabel *>(shown_in(dashboard, QStringLiteral("statusCard.powerOff.label")));
        QVERIFY(label);
        QVERIFY(label->width() >= label->minimumSizeHint().width());
        f->shoot(QStringLiteral("status-card-%1-%2").arg(width).arg(language));
        publishCatalogue(lookupCatalogue(u"en"));
        home->rebuild();
        f->root->resize(1200, 1800);
        QTRY_VERIFY(shown(QStringLiteral("homeWide")));
    }

    // A TV's rules: the daily-limit and schedules tiles open their editors.
    void tvRulesTilesOpenTheEditors_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("editor");
        QTest::newRow("daily limit") << "tvRule.screenTime" << "weeklyLimitEditor";
        QTest::newRow("schedules") << "tvRule.schedules" << "schedulesScreen";
    }
    void tvRulesTilesOpenTheEditors()
    {
        QFETCH(QString, tile);
        QFETCH(QString, editor);
        select(QStringLiteral("dev-tv"));
        QTRY_VERIFY(shown(tile));
        if (tile == QLatin1String("tvRule.screenTime")) {
            QCOMPARE(qobject_cast<QLabel *>(shown(tile + QStringLiteral(".subtitle")))->text(),
                     currentCatalogue().rulesLimitPerDay(formatShortDuration(60)));
            f->shoot(QStringLiteral("tv-card-rules"));
        }
        click(tile);
        QTRY_VERIFY2(shown(editor), qPrintable(editor));
        qobject_cast<Screen *>(shown(editor))->close();
        QTRY_VERIFY(!shown(editor));
    }

    // The app-rules screen starts with the device header and its sync line,
    // then the install-blocking card, whose switch stores the device's rules.
    void appRulesScreenHeaderAndInstallBlock()
    {
        // Installs are blocked and the child program reports one it blocked.
        ChildDevice reported = *findStateDevice(*f->store, QStringLiteral("dev-pc"));
        reported.policy.install.block = true;
        reported.status.installBlocked = {BlockedInstall{QStringLiteral("Game Setup"), QStringLiteral("game-setup"), std::nullopt}};
        f->store->upsertDevice(reported);
        select(QStringLiteral("dev-pc"));
        click(QStringLiteral("rule.apps"));
        QTRY_VERIFY(shown(QStringLiteral("appRulesScreen")));
        QTRY_VERIFY(shown(QStringLiteral("installBlock.switch")));
        QWidget *screen = shown(QStringLiteral("appRulesScreen"));
        const auto top = [screen](const QString &name) { return shown_in(screen, name)->mapTo(screen, QPoint(0, 0)).y(); };
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("deviceHeader.child")))->text(), QStringLiteral("Minh"));
        QVERIFY(qobject_cast<QLabel *>(shown(QStringLiteral("deviceHeader.device")))->text().contains(QStringLiteral("Minh's PC")));
        const ChildDevice *pc = f->store->state().devices.isEmpty() ? nullptr : &f->store->state().devices.first();
        QVERIFY(pc && pc->id == QLatin1String("dev-pc"));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("deviceHeader.sync")))->text(),
                 presenceText(*pc, QDateTime::currentDateTimeUtc()));
        QVERIFY(top(QStringLiteral("deviceHeader.sync")) < top(QStringLiteral("installBlock.switch")));
        QVERIFY(top(QStringLiteral("installBlock.switch")) < top(QStringLiteral("appRules.enabled")));
        QTRY_VERIFY(shown(QStringLiteral("installBlock.recent")));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("installBlock.recent")))->text(), QStringLiteral("Recently blocked"));
        f->shoot(QStringLiteral("app-rules-install-block"));
        // A blocked program is allowed for good, and says so.
        auto *allow = qobject_cast<QAbstractButton *>(shown(QStringLiteral("installBlock.attempt0.allow")));
        QVERIFY(allow);
        QCOMPARE(allow->text(), QStringLiteral("Always allow"));
        const int allowedBefore = requestsTo("PUT", QStringLiteral("/v1/devices/dev-pc/policy"));
        allow->click();
        QTRY_COMPARE(requestsTo("PUT", QStringLiteral("/v1/devices/dev-pc/policy")), allowedBefore + 1);
        QCOMPARE(f->service->lastRequest().json().toObject().value("install").toObject().value("allowApps").toArray(),
                 QJsonArray{QStringLiteral("game-setup")});
        QTRY_VERIFY(shown(QStringLiteral("installBlock.attempt0.allowed")));
        const int before = requestsTo("PUT", QStringLiteral("/v1/devices/dev-pc/policy"));
        auto *toggle = qobject_cast<QAbstractButton *>(shown(QStringLiteral("installBlock.switch")));
        const bool was = toggle->isChecked();
        toggle->click();
        QTRY_COMPARE(requestsTo("PUT", QStringLiteral("/v1/devices/dev-pc/policy")), before + 1);
        QCOMPARE(f->service->lastRequest().json().toObject().value("install").toObject().value("block").toBool(), !was);
        QTRY_COMPARE(findStateDevice(*f->store, QStringLiteral("dev-pc"))->policy.install.block, !was);
        qobject_cast<Screen *>(screen)->close();
        QTRY_VERIFY(!shown(QStringLiteral("appRulesScreen")));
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
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("locationLocate")) && shown(QStringLiteral("locationLocate"))->isEnabled(), TLM_CONDITION_WAIT_MS);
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

    // A parent lock with an end reads as the device's state: in Vietnamese
    // and Japanese the status card says "locked until", where the lock
    // control's own line says "lock until".
    void statusCardSaysLockedUntil_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("form"); // {time} stands for the end
        QTest::newRow("en") << "en" << "Locked until {time}";
        QTest::newRow("vi") << "vi" << "Đang khóa đến {time}";
        QTest::newRow("ja") << "ja" << "{time} までロック中";
    }
    void statusCardSaysLockedUntil()
    {
        QFETCH(QString, language);
        QFETCH(QString, form);
        const ChildDevice original = *findStateDevice(*f->store, QStringLiteral("dev-pc"));
        const auto restore = qScopeGuard([&] {
            publishCatalogue(lookupCatalogue(u"en"));
            f->store->upsertDevice(original);
            home->rebuild();
        });
        ChildDevice locked = original;
        const QDateTime until = QDateTime::currentDateTimeUtc().addSecs(3600);
        locked.policy.lockedNow = false;
        locked.policy.lockedUntil = until;
        f->store->upsertDevice(locked);
        publishCatalogue(lookupCatalogue(language));
        home->rebuild();
        select(QStringLiteral("dev-pc"));
        const QString want = QString(form).replace(QStringLiteral("{time}"), formatClockTime(until));
        QTRY_VERIFY(shown(QStringLiteral("statusCard.statusLine")));
        QTRY_COMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("statusCard.statusLine")))->text(), want);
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
            if (action == QLatin1String("childPassword.remove")) {
                // With a password set, the help for a forgotten one stands under it.
                QVERIFY(qobject_cast<QLabel *>(shown(QStringLiteral("childPassword.forgotHelp")))
                            ->text()
                            .startsWith(QStringLiteral("Forgot the password? Set a new one above")));
            }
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

    // The quick modes are action tiles in a row that scrolls sideways:
    // 168 wide with 10 of room on their right, tinted with their colour at
    // 12 %, the icon in that colour, the title bold and the subtitle in
    // 12 points, each on one line. A tap on a tile sends its lock; a tap in
    // the room beside it sends nothing; Space on the running lock's tile
    // ends it.
    void quickModesAreActionTiles()
    {
        select(QStringLiteral("dev-pc"));
        QTRY_VERIFY(shown(QStringLiteral("modeCards")));
        QWidget *strip = shown(QStringLiteral("modeCards"));
        QCOMPARE(strip->findChild<QScrollArea *>(QStringLiteral("modeCards.scroll"))->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QStringList names;
        for (ActionTile *tile : strip->findChildren<ActionTile *>())
            names << tile->objectName();
        QCOMPARE(names, (QStringList{"mode.study", "mode.hour", "mode.morning", "mode.meal"}));
        const AppTheme &theme = currentTheme();
        const QImage window = f->root->window()->grab().toImage();
        const QList<std::pair<QString, QColor>> tones{
            {"mode.study", theme.accent}, {"mode.hour", theme.tealGreen}, {"mode.morning", theme.untilMorning}, {"mode.meal", theme.amber}};
        for (const auto &[name, tone] : tones) {
            auto *tile = strip->findChild<ActionTile *>(name);
            QCOMPARE(tile->box()->width(), 168);
            QCOMPARE(tile->width(), 178);
            QCOMPARE(tile->box()->x(), 0);
            auto *icon = tile->findChild<QLabel *>(name + QStringLiteral(".icon"));
            QCOMPARE(icon->palette().color(icon->foregroundRole()).rgb(), tone.rgb());
            for (const char *part : {".title", ".subtitle"}) {
                auto *label = tile->findChild<QLabel *>(name + QLatin1String(part));
                QVERIFY(!label->wordWrap());
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(), qPrintable(label->text()));
                QVERIFY(label->height() < 2 * label->fontMetrics().lineSpacing());
            }
            QVERIFY(tile->findChild<QLabel *>(name + QStringLiteral(".title"))->font().weight() >= QFont::Bold);
            QCOMPARE(tile->findChild<QLabel *>(name + QStringLiteral(".subtitle"))->font().pointSizeF(), 12.0);
            // Inside the box above the icon, and in the room beside it.
            const QColor inside = window.pixelColor(tile->box()->mapTo(f->root->window(), QPoint(84, 5)));
            const QColor beside = window.pixelColor(tile->mapTo(f->root->window(), QPoint(173, 5)));
            const double share = 30.0 / 255;
            const auto near = [](double a, double b) { return std::abs(a - b) <= 2.5; };
            QVERIFY2(near(inside.red(), beside.red() * (1 - share) + tone.red() * share)
                         && near(inside.green(), beside.green() * (1 - share) + tone.green() * share)
                         && near(inside.blue(), beside.blue() * (1 - share) + tone.blue() * share),
                     qPrintable(name + QStringLiteral(" ") + inside.name() + QStringLiteral(" over ") + beside.name()));
        }
        f->shoot(QStringLiteral("dashboard-action-tiles"));
        const QString path = QStringLiteral("/v1/devices/dev-pc/policy");
        const int before = requestsTo("PUT", path);
        auto *hour = strip->findChild<ActionTile *>(QStringLiteral("mode.hour"));
        QTest::mouseClick(hour, Qt::LeftButton, {}, QPoint(173, hour->height() / 2));
        QTest::mouseClick(hour, Qt::LeftButton, {}, QPoint(84, hour->height() / 2));
        QTRY_COMPARE(requestsTo("PUT", path), before + 1);
        QVERIFY(f->service->lastRequest().json().toObject().contains(QStringLiteral("lockedUntil")));
        // The running lock's tile comes first; Space ends the lock.
        QTRY_VERIFY(shown(QStringLiteral("mode.lockedUntil")));
        QWidget *running = shown(QStringLiteral("mode.lockedUntil"));
        running->setFocus();
        QTest::keyClick(running, Qt::Key_Space);
        QTRY_COMPARE(requestsTo("PUT", path), before + 2);
        QVERIFY(!f->service->lastRequest().json().toObject().contains(QStringLiteral("lockedUntil")));
        QTRY_VERIFY(!shown(QStringLiteral("mode.lockedUntil")));
    }

    // The protection cards: the red card of a weakened device says how to
    // fix it; the iPhone's card turns green in place, its tint fading over
    // 200 ms, and loses the action text while nothing needs attention.
    void protectionCardsSayHowToFix()
    {
        const S &s = currentCatalogue();
        const AppTheme &theme = currentTheme();
        QWidget *top = f->root->window();
        const auto tinted = [](QColor c) {
            c.setAlphaF(0.10f);
            return c;
        };
        // The tint as drawn: inside the card, against the page beside it.
        const auto drawnTint = [top](QWidget *card, const QColor &tone) {
            const QImage shot = top->grab().toImage();
            const QColor inside = shot.pixelColor(card->mapTo(top, QPoint(card->width() - 5, card->height() / 2)));
            const QColor beside = shot.pixelColor(card->mapTo(top, QPoint(-4, card->height() / 2)));
            const auto near = [](double a, double b) { return std::abs(a - b) <= 2.5; };
            return near(inside.red(), beside.red() * 0.9 + tone.red() * 0.1)
                   && near(inside.green(), beside.green() * 0.9 + tone.green() * 0.1)
                   && near(inside.blue(), beside.blue() * 0.9 + tone.blue() * 0.1);
        };
        select(QStringLiteral("dev-issues"));
        QTRY_VERIFY(shown(QStringLiteral("protectionCard.details")));
        auto *details = qobject_cast<QLabel *>(shown(QStringLiteral("protectionCard.details")));
        QCOMPARE(details->text(), s.healthHowToFix());
        QCOMPARE(details->palette().color(details->foregroundRole()).rgb(), theme.red.rgb());
        QCOMPARE(details->font().pointSizeF(), 12.5);
        auto *title = qobject_cast<QLabel *>(shown(QStringLiteral("protectionCard.title")));
        QVERIFY(title->mapTo(top, QPoint(title->width(), 0)).x() <= details->mapTo(top, QPoint(0, 0)).x());
        auto *card = qobject_cast<TintedCard *>(shown(QStringLiteral("protectionCard")));
        QVERIFY(card);
        QCOMPARE(card->tint().rgba(), tinted(theme.red).rgba());
        QVERIFY(drawnTint(card, theme.red));
        f->shoot(QStringLiteral("protection-card-how-to-fix"));

        // An's iPhone without the parent passcode: red, with the action.
        select(QStringLiteral("dev-iphone"));
        QTRY_VERIFY(shown(QStringLiteral("iosProtectionCard.details")));
        QPointer<TintedCard> ios = qobject_cast<TintedCard *>(shown(QStringLiteral("iosProtectionCard")));
        QVERIFY(ios);
        QCOMPARE(ios->tint().rgba(), tinted(theme.red).rgba());
        const ChildDevice before = *findStateDevice(*f->store, QStringLiteral("dev-iphone"));
        auto restore = qScopeGuard([&] { f->store->upsertDevice(before); });
        ChildDevice done = before;
        done.status.iosProtection->passcodeDone = true;
        f->store->upsertDevice(done);
        QTRY_COMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("iosProtectionCard.status")))->text(), s.uninstallBlockedState());
        QCOMPARE(shown(QStringLiteral("iosProtectionCard")), ios.data()); // the same card, changed in place
        QVERIFY(!shown(QStringLiteral("iosProtectionCard.details")));
        QVariantAnimation *fade = ios->tintFade();
        QCOMPARE(fade->duration(), 200);
        QCOMPARE(fade->startValue().value<QColor>(), tinted(theme.red));
        QCOMPARE(fade->endValue().value<QColor>(), tinted(theme.green));
        fade->setCurrentTime(100); // half-way: between the two
        const QColor half = ios->tint();
        QVERIFY2(half.rgba() != tinted(theme.red).rgba() && half.rgba() != tinted(theme.green).rgba(), qPrintable(half.name(QColor::HexArgb)));
        QVERIFY(std::min(theme.red.red(), theme.green.red()) < half.red() && half.red() < std::max(theme.red.red(), theme.green.red()));
        fade->setCurrentTime(200);
        QCOMPARE(ios->tint().rgba(), tinted(theme.green).rgba());
        QTRY_COMPARE(fade->state(), QAbstractAnimation::Stopped);
        QTRY_VERIFY(drawnTint(ios, theme.green));
        f->shoot(QStringLiteral("ios-protection-card-in-order"));
    }

    // The rule cards: the icon in its accent colour in a 34 x 34 box tinted
    // with it, the title and subtitle in two lines at most, and a real switch
    // no taller than 28 that saves the change without opening the card; a
    // tap elsewhere on the card opens its editor.
    void ruleCardsHaveAccentBoxAndSwitch()
    {
        const AppTheme &theme = currentTheme();
        select(QStringLiteral("dev-phone"));
        QTRY_VERIFY(shown(QStringLiteral("rule.web.switch")));
        QWidget *top = f->root->window();
        auto *card = qobject_cast<RuleCard *>(shown(QStringLiteral("rule.web")));
        QVERIFY(card);
        QWidget *box = shown_in(card, QStringLiteral("rule.web.box"));
        QVERIFY(box);
        QCOMPARE(box->size(), QSize(34, 34));
        auto *icon = qobject_cast<QLabel *>(shown_in(card, QStringLiteral("rule.web.icon")));
        QCOMPARE(icon->palette().color(icon->foregroundRole()).rgb(), theme.tealGreen.rgb());
        QCOMPARE(icon->mapTo(box, icon->rect().center()), box->rect().center());
        // The box's fill: teal at 16 % over the card.
        const QImage shot = top->grab().toImage();
        const QColor inside = shot.pixelColor(box->mapTo(top, QPoint(2, 17)));
        const QColor beside = shot.pixelColor(box->mapTo(top, QPoint(-5, 17)));
        const double share = 41.0 / 255;
        const auto near = [](double a, double b) { return std::abs(a - b) <= 2.5; };
        const QColor tone = theme.tealGreen;
        QVERIFY2(near(inside.red(), beside.red() * (1 - share) + tone.red() * share)
                     && near(inside.green(), beside.green() * (1 - share) + tone.green() * share)
                     && near(inside.blue(), beside.blue() * (1 - share) + tone.blue() * share),
                 qPrintable(inside.name() + QStringLiteral(" over ") + beside.name()));
        for (const char *name : {"rule.screenTime", "rule.web", "rule.apps", "rule.schedules", "rule.password", "rule.power"}) {
            QWidget *each = shown(QLatin1String(name));
            QVERIFY2(each, name);
            for (const char *part : {".title", ".subtitle"}) {
                auto *label = qobject_cast<QLabel *>(shown_in(each, QLatin1String(name) + QLatin1String(part)));
                QVERIFY2(label && label->height() <= 2 * label->fontMetrics().lineSpacing() + 4, name);
            }
            // Text starts 10 after the box.
            QCOMPARE(shown_in(each, QLatin1String(name) + QLatin1String(".title"))->x(),
                     shown_in(each, QLatin1String(name) + QLatin1String(".box"))->geometry().right() + 1 + 10);
        }
        auto *title = qobject_cast<QLabel *>(shown_in(card, QStringLiteral("rule.web.title")));
        QCOMPARE(title->font().pointSizeF(), 14.0);
        QVERIFY(title->font().weight() >= QFont::Bold);
        QCOMPARE(qobject_cast<QLabel *>(shown_in(card, QStringLiteral("rule.web.subtitle")))->font().pointSizeF(), 12.0);
        auto *state = qobject_cast<QLabel *>(shown(QStringLiteral("rule.screenTime.state")));
        QVERIFY(state);
        QCOMPARE(state->font().pointSizeF(), 11.5);
        f->shoot(QStringLiteral("rule-cards"));

        auto *toggle = qobject_cast<SettingSwitch *>(shown(QStringLiteral("rule.web.switch")));
        QVERIFY(toggle);
        QVERIFY(toggle->height() <= 28);
        const bool was = findStateDevice(*f->store, QStringLiteral("dev-phone"))->policy.web.enabled;
        QCOMPARE(toggle->isChecked(), was);
        const QString path = QStringLiteral("/v1/devices/dev-phone/policy");
        const int before = requestsTo("PUT", path);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE(requestsTo("PUT", path), before + 1);
        QCOMPARE(f->service->lastRequest().json().toObject().value("web").toObject().value("enabled").toBool(), !was);
        QTRY_COMPARE(qobject_cast<QAbstractButton *>(shown(QStringLiteral("rule.web.switch")))->isChecked(), !was);
        QVERIFY(!shown(QStringLiteral("webFilterScreen")));
        // Back as it was.
        QTest::mouseClick(shown(QStringLiteral("rule.web.switch")), Qt::LeftButton);
        QTRY_COMPARE(requestsTo("PUT", path), before + 2);
        QTRY_COMPARE(findStateDevice(*f->store, QStringLiteral("dev-phone"))->policy.web.enabled, was);
        // The rest of the card opens the editor.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 4));
        QTRY_VERIFY(shown(QStringLiteral("webFilterScreen")));
        QCOMPARE(requestsTo("PUT", path), before + 2);
        qobject_cast<Screen *>(shown(QStringLiteral("webFilterScreen")))->close();
        QTRY_VERIFY(!shown(QStringLiteral("webFilterScreen")));
    }

    // The location card opens the location screen as the app registers it:
    // on the device as the store holds it, reading today's positions once.
    void locationScreenOpensOnTheStoredDevice()
    {
        select(QStringLiteral("dev-pc"));
        registerLocationScreen();
        auto unregister = qScopeGuard([] { setLocationScreenOpener({}); });
        const QString path = QStringLiteral("/v1/devices/dev-phone/locations");
        const int before = requestsTo("GET", path);
        select(QStringLiteral("dev-phone"));
        click(QStringLiteral("locationOpenMap"));
        QTRY_VERIFY(shown(QStringLiteral("locationScreen")));
        QTRY_COMPARE(requestsTo("GET", path), before + 1);
        QTRY_COMPARE(qobject_cast<ElidedTitleLabel *>(shown(QStringLiteral("locationDeviceName")))->fullText(),
                     findStateDevice(*f->store, QStringLiteral("dev-phone"))->name);
        f->shoot(QStringLiteral("location-screen-from-card"));
        qobject_cast<Screen *>(shown(QStringLiteral("locationScreen")))->close();
        QTRY_VERIFY(!shown(QStringLiteral("locationScreen")));
        QCOMPARE(requestsTo("GET", path), before + 1);
    }

    // The security page opens from the menu as a dialog centred in the
    // window, at any window size, as tall as its rows: in a tall window and
    // in the shortest one the app allows nothing scrolls or is cut, and it
    // stays inside the window.
    void securityDialogIsCentred_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1200 by 900") << QSize(1200, 900);
        QTest::newRow("1700 by 1000") << QSize(1700, 1000);
        QTest::newRow("tall window") << QSize(1200, 1400);
        QTest::newRow("shortest window") << QSize(1200, 760);
    }
    void securityDialogIsCentred()
    {
        QFETCH(QSize, window);
        f->root->resize(window);
        QTRY_VERIFY(shown(QStringLiteral("homeWide")));
        QTRY_COMPARE(home->width(), window.width());
        homeDestination(QStringLiteral("security"))({*f->session, home, nullptr});
        QTRY_VERIFY(shown(QStringLiteral("securitySettingsPage")));
        QPointer<QWidget> page = shown(QStringLiteral("securitySettingsPage"));
        // Closed and the window as it was, even when a check fails.
        auto restore = qScopeGuard([this, page] {
            if (page)
                qobject_cast<Screen *>(page.data())->close();
            f->root->resize(1200, 1800);
        });
        QWidget *card = page;
        while (card && card->property("kind").toString() != QLatin1String("dialog"))
            card = card->parentWidget();
        QVERIFY(card);
        QWidget *top = f->root->window();
        QTRY_COMPARE(top->size(), window);
        const QRect at(card->mapTo(top, QPoint(0, 0)), card->size());
        QVERIFY2(std::abs(at.center().x() - top->rect().center().x()) <= 1 && std::abs(at.center().y() - top->rect().center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                .arg(top->width()).arg(top->height())));
        // Its content fills the card: nothing is pushed to one side.
        QCOMPARE(page->mapTo(card, QPoint(0, 0)).x() + page->width() / 2, card->width() / 2);
        QVERIFY(page->width() >= card->width() - 2); // within the card's border
        // The whole content in view: the scroll area as tall as it asks.
        auto *area = page->findChild<QScrollArea *>();
        QVERIFY(area && area->widget());
        QTRY_VERIFY(area->height() >= area->widget()->sizeHint().height());
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QVERIFY2(card->height() > 518 && card->height() <= top->height(), qPrintable(QString::number(card->height())));
        QWidget *footnote = shown(QStringLiteral("securityFootnote"));
        QVERIFY(footnote && footnote->mapTo(area, QPoint(0, footnote->height())).y() <= area->height());
        f->shoot(QStringLiteral("security-dialog-%1x%2").arg(window.width()).arg(window.height()));
        restore.dismiss();
        qobject_cast<Screen *>(page.data())->close();
        QTRY_VERIFY(!shown(QStringLiteral("securitySettingsPage")));
        f->root->resize(1200, 1800);
    }

    // The auto-lock's choice 0 says what it does, in its dialog and on the
    // security page's row: choosing it asks the PIN, going back does not.
    void autoLockOffReadsDontLockWhenIdle()
    {
        homeDestination(QStringLiteral("security"))({*f->session, home, nullptr});
        QTRY_VERIFY(shown(QStringLiteral("securitySettingsPage")));
        const auto rowText = [this](const QString &row, const char *part) {
            QWidget *w = shown(row);
            auto *label = w ? w->findChild<QLabel *>(QLatin1String(part)) : nullptr;
            return label ? label->text() : QString();
        };
        QCOMPARE(rowText(QStringLiteral("autoLockRow"), "rowSubtitle"), QStringLiteral("After 5 min"));
        click(QStringLiteral("autoLockRow"));
        QTRY_VERIFY(shown(QStringLiteral("autoLock0")));
        QCOMPARE(rowText(QStringLiteral("autoLock0"), "rowTitle"), QStringLiteral("Don't lock when idle"));
        QCOMPARE(rowText(QStringLiteral("autoLock3"), "rowTitle"), QStringLiteral("After 3 min"));
        f->shoot(QStringLiteral("auto-lock-dialog"));
        click(QStringLiteral("autoLock0"));
        enterPin(kPin);
        QTRY_COMPARE(rowText(QStringLiteral("autoLockRow"), "rowSubtitle"), QStringLiteral("Don't lock when idle"));
        f->shoot(QStringLiteral("security-auto-lock-off"));
        QCOMPARE(lock->state().idleTime, std::chrono::seconds(0));
        click(QStringLiteral("autoLockRow"));
        click(QStringLiteral("autoLock5"));
        QTRY_COMPARE(rowText(QStringLiteral("autoLockRow"), "rowSubtitle"), QStringLiteral("After 5 min"));
        QVERIFY(!shown(QStringLiteral("pinDialog")));
        qobject_cast<Screen *>(shown(QStringLiteral("securitySettingsPage")))->close();
        QTRY_VERIFY(!shown(QStringLiteral("securitySettingsPage")));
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
        // The rail's footer offers it too, above the version.
        QTRY_VERIFY(shown(QStringLiteral("rail.update")));
        QVERIFY(shown(QStringLiteral("rail.update"))->isEnabled());
        QVERIFY(!shown(QStringLiteral("rail.update.progress")));
        QCOMPARE(qobject_cast<QLabel *>(shown(QStringLiteral("rail.update.text")))->text(),
                 currentCatalogue().appUpdateAvailable(QStringLiteral("1.2.0")));
        f->shoot(QStringLiteral("home-rail-update"));
    }
};

QTEST_MAIN(TestDashboardAssembly)
#include "tst_dashboard_assembly.moc"
