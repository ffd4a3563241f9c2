// Rings, calls, the idle lock, a removed device and the sign-out arriving
// over every dialog-like page, sheet and menu the home screen and the shown
// device's page open, as the app assembles them: afterwards the stack is as
// it was (or closed where what was open belongs to what went) and the page
// underneath takes keys and clicks again.
#include "app/account/app_update_controller.h"
#include "app/account/local_lock_controller.h"
#include "app/account/local_lock_cover.h"
#include "app/account/lock_destinations.h"
#include "app/account/lock_gate_state.h"
#include "app/account/parent_pin_hash.h"
#include "app/account/pin_field.h"
#include "app/account/signed_in_home.h"
#include "app/calls/call_screen.h"
#include "app/calls/group_call_screen.h"
#include "app/calls/incoming_call_screen.h"
#include "app/calls/incoming_group_call_screen.h"
#include "app/calls/ringtone.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_menu.h"
#include "app/devices/device_widgets.h"
#include "app/family/family_groups_controller.h"
#include "app/home/family_home_entries.h"
#include "app/home/home_destinations.h"
#include "app/home/main_menu.h"
#include "app/kit/app_theme.h"
#include "app/kit/current_device.h"
#include "app/kit/device_rule_screens.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/kit/snack_bar.h"
#include "app/live/live_destinations.h"
#include "app/reports/location_screen.h"
#include "app/reports/screenshot_settings_screen.h"
#include "app/rules/rule_editors.h"
#include "app/rules/rule_screens.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/account/manual_timer.h"
#include "tests/account/memory_lock_preferences.h"
#include "tests/calls/calls_fixture.h"
#include "tests/support/calls/group_call_double.h"
#include "tests/support/family/family_chat_player.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {
const QString kPc = QStringLiteral("dev-pc-minh");
const QString kAccount = QStringLiteral("acct-interruptions");
const QString kPin = QStringLiteral("2468");

const QString kRing = QStringLiteral("ring declined");
const QString kRingCancelled = QStringLiteral("ring cancelled by the child");
const QString kGroupRing = QStringLiteral("group ring declined");
const QString kCall = QStringLiteral("call answered and ended");
const QString kLock = QStringLiteral("idle lock and unlock");
const QString kRemoved = QStringLiteral("shown device removed by a push");
const QString kSignOut = QStringLiteral("sign-out");

// Keys that act at once (sign out, an update check) and open nothing to
// come back to.
const QStringList &actionKeys()
{
    static const QStringList keys{QStringLiteral("logout"), QStringLiteral("checkUpdate"), QStringLiteral("update")};
    return keys;
}

// What a destination opens for the shown device belongs to it: a removal
// of that device closes it; the family's screens stay. So does what the
// device's page opens itself from one of its tap targets.
const QString kDeviceScreen = QStringLiteral("device:");
const QString kDashboard = QStringLiteral("dashboard:");
// A pop-up menu of home, opened by its button.
const QString kMenu = QStringLiteral("menu:");

bool belongsToTheDevice(const QString &key)
{
    return key.startsWith(kDeviceScreen) || key.startsWith(kDashboard) || menuKeyNeedsDevice(key) || key == u"remoteView"
           || key == u"camera";
}
} // namespace

class TestInterruptions : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CallsFixture> f;
    std::unique_ptr<FamilyChatPlayer> chats;
    std::unique_ptr<GroupCallDouble> gcall;
    std::unique_ptr<LocalLockController> lock;
    std::unique_ptr<AppUpdateController> updates;
    QPointer<LocalLockCover> cover;
    QDateTime now = QDateTime::currentDateTimeUtc();
    std::chrono::milliseconds idleInterval{0};
    std::function<void()> *idleTick = nullptr;
    bool sessionClosed = false;
    int serial = 0;

    Navigator *navigator() const { return f->root->navigator(); }
    QString nextId() { return QStringLiteral("int-%1").arg(++serial); }

    // The tap targets of the shown device's page (its cards and their
    // buttons), by name.
    QStringList dashboardTargets() const
    {
        QStringList names;
        auto *page = f->home->findChild<DeviceDashboard *>();
        if (!page)
            return names;
        const auto add = [&](QWidget *w) {
            if (!w->objectName().isEmpty() && w->isVisible() && w->isEnabled() && !names.contains(w->objectName()))
                names.append(w->objectName());
        };
        for (TappableFrame *frame : page->findChildren<TappableFrame *>())
            add(frame);
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>())
            add(button);
        return names;
    }

    void tap(QWidget *target)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->click();
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // The tap targets of the device's page that open a layer over it at
    // once, found by tapping each on a device added for it (whatever they
    // change happens to that one), which a push then removes.
    QStringList dashboardOpeners()
    {
        QStringList openers;
        const QString probe = addShownDevice();
        if (probe.isEmpty())
            return openers;
        if (!QTest::qWaitFor([&] { return !dashboardTargets().isEmpty(); }, 20000))
            return openers;
        for (const QString &name : dashboardTargets()) {
            auto *page = f->home->findChild<DeviceDashboard *>();
            QWidget *target = page ? page->findChild<QWidget *>(name) : nullptr;
            if (!target || !target->isVisible())
                continue;
            const qsizetype before = navigator()->layers().size();
            tap(target);
            if (navigator()->layers().size() > before)
                openers.append(name);
            closeAboveHome();
        }
        if (!f->pushAndSettle(*f->session, QStringLiteral(R"({"t":"removed","deviceId":"%1"})").arg(probe))
            || !QTest::qWaitFor([&] { return !f->store->state().device(probe); }, 20000))
            return {};
        closeAboveHome();
        f->store->selectDevice(kPc);
        if (!QTest::qWaitFor([&] { return currentDevice(*f->store) && currentDevice(*f->store)->id == kPc; }, 20000))
            return {};
        return openers;
    }

    // Closes every layer above home, the top first.
    void closeAboveHome()
    {
        for (int guard = 0; guard < 10 && navigator()->topLayer() != f->home.data(); ++guard) {
            QPointer<QWidget> top = navigator()->topLayer();
            if (auto *overlay = qobject_cast<ModalOverlay *>(top))
                overlay->dismiss();
            else if (auto *screen = qobject_cast<Screen *>(top))
                screen->close();
            if (!QTest::qWaitFor([&] { return !top || navigator()->topLayer() != top; }, 20000))
                return;
        }
    }

    // The pop-up menus home holds, by name.
    QStringList homeMenus() const
    {
        QStringList names;
        for (QMenu *menu : f->home->findChildren<QMenu *>())
            if (!menu->objectName().isEmpty() && qobject_cast<QAbstractButton *>(menu->parentWidget())
                && menu->parentWidget()->isVisible() && !names.contains(menu->objectName()))
                names.append(menu->objectName());
        return names;
    }

    // Opens home's menu by that name under its button.
    QMenu *openMenu(const QString &name)
    {
        auto *menu = f->home->findChild<QMenu *>(name);
        if (!menu)
            return nullptr;
        QWidget *button = menu->parentWidget();
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
        // Open, and the window that takes the keys (the platform's
        // activation of it has come, not only the pop-up's own state).
        if (!QTest::qWaitFor([&] { return menu->isVisible() && QGuiApplication::focusWindow() == menu->windowHandle(); }, 20000))
            return nullptr;
        return menu;
    }

    // Opens the destination from home (a rule screen of the shown device
    // for "device:<key>", a tap on the device's page for
    // "dashboard:<name>"); the new layer, or none.
    QWidget *open(const QString &key)
    {
        const qsizetype before = navigator()->layers().size();
        if (key.startsWith(kDeviceScreen)) {
            deviceScreen(key.mid(kDeviceScreen.size()))(*f->session, currentDevice(*f->store)->id, f->home);
        } else if (key.startsWith(kDashboard)) {
            auto *page = f->home->findChild<DeviceDashboard *>();
            QWidget *target = nullptr;
            if (!QTest::qWaitFor([&] {
                    page = f->home->findChild<DeviceDashboard *>();
                    target = page ? page->findChild<QWidget *>(key.mid(kDashboard.size())) : nullptr;
                    return target && target->isVisible();
                }, 20000))
                return nullptr;
            tap(target);
        } else {
            homeDestination(key)({*f->session, f->home, currentDevice(*f->store)});
        }
        if (!QTest::qWaitFor([&] { return navigator()->layers().size() > before; }, 20000))
            return nullptr;
        QWidget *layer = navigator()->topLayer();
        if (!QTest::qWaitFor([&] { return layer->isVisible(); }, 20000))
            return nullptr;
        return layer;
    }

    template<typename Incoming>
    Incoming *waitForIncoming()
    {
        if (!QTest::qWaitFor([&] { return qobject_cast<Incoming *>(navigator()->topLayer()) != nullptr; }, 20000))
            return nullptr;
        return qobject_cast<Incoming *>(navigator()->topLayer());
    }

    void click(const QString &name)
    {
        auto *button = f->find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    void interrupt(const QString &kind)
    {
        const QString id = nextId();
        if (kind == QLatin1String("ring declined") || kind == QLatin1String("ring cancelled by the child")
            || kind == QLatin1String("call answered and ended")) {
            f->player->ring(kPc, id, std::nullopt, false);
            QPointer<IncomingCallScreen> ring = waitForIncoming<IncomingCallScreen>();
            QVERIFY(ring);
            QTRY_VERIFY(ring && (ring->hasFocus() || ring->isAncestorOf(QApplication::focusWidget())));
            if (kind == QLatin1String("ring declined")) {
                click(QStringLiteral("incoming.decline"));
            } else if (kind == QLatin1String("ring cancelled by the child")) {
                f->player->endRing(id);
            } else {
                click(QStringLiteral("incoming.answer"));
                QTRY_VERIFY(qobject_cast<CallScreen *>(navigator()->topLayer()));
                QPointer<CallScreen> call = qobject_cast<CallScreen *>(navigator()->topLayer());
                QTRY_VERIFY(f->find<QAbstractButton>(QStringLiteral("call.end")));
                click(QStringLiteral("call.end"));
                if (call && !call->isFinished())
                    call->goBack();
                QTRY_VERIFY(!call || call->isFinished());
            }
            QTRY_VERIFY(!ring || ring->isFinished());
        } else if (kind == kLock) {
            lockAndUnlock();
        } else if (kind == QLatin1String("group ring declined")) {
            gcall->ring(QStringLiteral("grp-home"), id, std::nullopt, false, QStringLiteral("Hoa"));
            QPointer<IncomingGroupCallScreen> ring = waitForIncoming<IncomingGroupCallScreen>();
            QVERIFY(ring);
            click(QStringLiteral("incomingGroup.decline"));
            QTRY_VERIFY(!ring || ring->isFinished());
        }
    }

    // The idle lock covers everything, the layers under it hidden and out of
    // reach; the PIN typed on the lock screen gives them back.
    void lockAndUnlock()
    {
        const QList<QWidget *> covered = navigator()->layers();
        now = now.addSecs(120);
        QVERIFY(idleTick && *idleTick);
        (*idleTick)();
        QVERIFY(cover->gate()->locked());
        QTRY_VERIFY(cover->isVisible());
        for (QWidget *layer : covered)
            QVERIFY2(!layer->isVisible(), qPrintable(layer->objectName()));
        const QPoint centre = f->root->rect().center();
        QWidget *hit = f->root->childAt(centre);
        QVERIFY(hit && (hit == cover || cover->isAncestorOf(hit)));
        PinField *field = nullptr;
        QTRY_VERIFY((field = cover->findChild<PinField *>()) && field->isVisible());
        QTRY_VERIFY2(field->input()->hasFocus(), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() + QLatin1Char(' ') + QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) : QStringLiteral("none")));
        QTest::keyClicks(field->input(), kPin);
        if (cover->gate()->locked())
            click(QStringLiteral("unlockButton"));
        QTRY_VERIFY(!cover->gate()->locked());
        QTRY_VERIFY(!cover->isVisible());
    }

    // A device of the family that a push adds now, shown on home.
    QString addShownDevice()
    {
        QJsonObject device = f->service->state().device(kPc);
        const QString id = QStringLiteral("dev-gone-%1").arg(++serial);
        device.insert(QStringLiteral("id"), id);
        device.insert(QStringLiteral("name"), QStringLiteral("Gone %1").arg(serial));
        const QJsonObject frame{{"t", "device"}, {"device", device}};
        if (!f->pushAndSettle(*f->session, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact))))
            return {};
        f->store->selectDevice(id);
        if (!QTest::qWaitFor([&] { return currentDevice(*f->store) && currentDevice(*f->store)->id == id; }, 20000))
            return {};
        return id;
    }

    // The signed-in session as after a new sign-in: a new session and home.
    void signInAgain()
    {
        QPointer<HomeScreen> old = f->home;
        old->close();
        QTRY_VERIFY(!old);
        f->session = f->makeSession(1.0);
        f->store = &f->session->store();
        QVERIFY(f->connectSession(*f->session));
        tlmtest::runTask(loadGroups(familyGroupsOf(*f->session)));
        f->store->selectDevice(kPc);
        f->home = new HomeScreen(*f->session);
        navigator()->push(f->home);
        QTRY_VERIFY(f->home->isVisible());
        QTRY_VERIFY(f->home->isWideLayout());
        sessionClosed = false;
    }

    // The layer takes the keys and clicks: it is the last one shown among
    // the navigator's children, it has the focus, and a click at its centre
    // lands inside it.
    void verifyOnTop(QWidget *layer)
    {
        QTRY_VERIFY(layer->isVisible());
        // Nothing but a notice (which takes no keys) stands above it.
        QWidget *last = nullptr;
        for (QObject *child : navigator()->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisible() && !navigator()->notices().contains(w))
                last = w;
        QCOMPARE(last, layer);
        QTRY_VERIFY2(layer == QApplication::focusWidget() || layer->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none")));
        QWidget *target = layer;
        if (auto *overlay = qobject_cast<ModalOverlay *>(layer))
            target = overlay->card();
        const QPoint centre = target->mapTo(f->root.get(), target->rect().center());
        QWidget *hit = f->root->childAt(centre);
        QVERIFY(hit && (hit == target || target->isAncestorOf(hit)));
    }

    // A menu open over home closes on every interruption (a ring, a call, the
    // lock, the removal of a device it lists, sign-out), and home takes
    // keys and clicks again.
    void overAMenu(const QString &name, const QString &interruption, const QString &gone)
    {
        const QList<QWidget *> before = navigator()->layers();
        QPointer<QMenu> menu = openMenu(name);
        QVERIFY2(menu, qPrintable(name));
        if (interruption == kRemoved) {
            QVERIFY(f->pushAndSettle(*f->session, QStringLiteral(R"({"t":"removed","deviceId":"%1"})").arg(gone)));
            QTRY_VERIFY(!f->store->state().device(gone));
        } else if (interruption == kSignOut) {
            f->session->close();
            sessionClosed = true;
        } else {
            interrupt(interruption);
        }
        QTRY_VERIFY(!menu || !menu->isVisible());
        QVERIFY(!QApplication::activePopupWidget());
        QTRY_COMPARE(navigator()->layers(), before);
        verifyOnTop(f->home);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<CallsFixture>();
        QVERIFY(f->isValid());
        // What the app registers at start-up (the calls with the fixture).
        registerDeviceMenu();
        registerFamilyHomeEntries();
        registerRuleScreens();
        registerRuleEditors();
        registerLocationScreen();
        registerScreenshotScreens();
        registerLiveSessions([this]() -> webrtc::MediaEngine & { return f->engine(); });
        installSignedInHome();
        auto auth = std::make_shared<FakeLocalAuthenticator>();
        auth->supported = false;
        auto prefs = std::make_shared<MemoryLockPreferences>();
        const QString salt = QStringLiteral("q83vEjRWeJq83vEjRWeJqw==");
        prefs->setString("tlm.pinHash." + kAccount, hashParentPin(salt, kPin));
        prefs->setString("tlm.pinSalt." + kAccount, salt);
        prefs->setInt("tlm.idleMin." + kAccount, 1);
        lock = std::make_unique<LocalLockController>(prefs, auth);
        lock->setClock([this] { return now; });
        updates = std::make_unique<AppUpdateController>(f->updateOptions(QStringLiteral("https://127.0.0.1:1/none.json")));
        registerLockDestinations(lock.get(), updates.get(),
                                 {[] { return std::optional<QString>(QStringLiteral("parent@example.com")); },
                                  [](QString) -> QCoro::Task<void> { co_return; }});
        // The local lock over the window, as after the sign-in, unlocked.
        LocalLockCover::Options options;
        options.accountId = kAccount;
        options.clock = [this] { return now; };
        options.idleTimer = std::make_unique<ManualTimer>(&idleInterval, &idleTick);
        cover = installLocalLock(f->root.get(), lock.get(), std::move(options));
        QTRY_VERIFY(cover->gate()->ready());
        cover->gate()->unlockAppLock();
        QTRY_VERIFY(!cover->isVisible());
        chats = std::make_unique<FamilyChatPlayer>(*f->service);
        gcall = std::make_unique<GroupCallDouble>(*f->service);
        tlmtest::runTask(loadGroups(familyGroupsOf(*f->session)));
        QVERIFY(familyGroupsOf(*f->session).findGroup(QStringLiteral("grp-home")));
        f->root->resize(1200, 860);
        f->root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->root.get()));
        QTRY_VERIFY(f->home->isWideLayout());
    }
    void cleanup()
    {
        // Everything above home closes.
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        closeAboveHome();
        QCOMPARE(navigator()->topLayer(), f->home.data());
        Ringtone::instance().stop();
        if (sessionClosed)
            signInAgain();
        if (currentDevice(*f->store)->id != kPc)
            f->store->selectDevice(kPc);
    }
    void cleanupTestCase()
    {
        for (const QString &key : homeDestinationKeys())
            setHomeDestination(key, {});
        setAvailableUpdateSource({});
        setHomeStartHook(QStringLiteral("updateCheck"), {});
        delete cover;
        gcall.reset();
        chats.reset();
        f.reset();
    }

    void overEveryDestination_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("interruption");
        const QStringList kinds{kRing, kRingCancelled, kGroupRing, kCall, kLock, kRemoved, kSignOut};
        // Both registries: the home screen's destinations and the rule
        // screens and sheets a device's dashboard opens.
        QStringList keys;
        for (const QString &key : homeDestinationKeys())
            if (!actionKeys().contains(key))
                keys.append(key);
        for (const QString &key : deviceScreenKeys())
            keys.append(kDeviceScreen + key);
        // What the shown device's page opens from its own cards and
        // buttons, and the menus of home.
        for (const QString &name : dashboardOpeners())
            keys.append(kDashboard + name);
        for (const QString &name : homeMenus())
            keys.append(kMenu + name);
        for (const QString &key : std::as_const(keys))
            for (const QString &kind : kinds)
                QTest::newRow(qPrintable(key + QStringLiteral(" × ") + kind)) << key << kind;
    }
    void overEveryDestination()
    {
        QFETCH(QString, key);
        QFETCH(QString, interruption);
        const QList<QWidget *> underneath = navigator()->layers();
        QString gone;
        if (interruption == kRemoved)
            QVERIFY(!(gone = addShownDevice()).isEmpty());
        if (key.startsWith(kMenu)) {
            overAMenu(key.mid(kMenu.size()), interruption, gone);
            return;
        }
        QPointer<QWidget> layer = open(key);
        if (!layer)
            QSKIP("opens no layer over home with this family");
        const QList<QWidget *> before = navigator()->layers();
        if (interruption == kRemoved) {
            QVERIFY(f->pushAndSettle(*f->session, QStringLiteral(R"({"t":"removed","deviceId":"%1"})").arg(gone)));
            QTRY_VERIFY(!f->store->state().device(gone));
            if (belongsToTheDevice(key)) {
                QTRY_COMPARE(navigator()->layers(), underneath);
                verifyOnTop(f->home);
                return;
            }
        } else if (interruption == kSignOut) {
            f->session->close();
            sessionClosed = true;
            // Nothing of the signed-in user stays above its home.
            QTRY_COMPARE(navigator()->layers(), underneath);
            QVERIFY(!layer || !layer->isVisible());
            verifyOnTop(f->home);
            return;
        } else {
            interrupt(interruption);
        }
        QTRY_COMPARE(navigator()->layers(), before);
        verifyOnTop(layer);
        if (f->shooting() && key == QLatin1String("security") && interruption == QLatin1String("ring declined"))
            f->shoot(QStringLiteral("security-after-declined-ring"));
        // A key reaches it: Escape is its back step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!layer || !navigator()->layers().contains(layer.data()));
        verifyOnTop(f->home);
    }

    void answeringAGroupRingEndsTheRunningCall()
    {
        // A one-to-one call runs (answered from a child's ring).
        f->player->clear();
        gcall->clear();
        f->player->ring(kPc, nextId(), std::nullopt, false);
        QVERIFY(waitForIncoming<IncomingCallScreen>());
        click(QStringLiteral("incoming.answer"));
        QTRY_VERIFY(qobject_cast<CallScreen *>(navigator()->topLayer()));
        QPointer<CallScreen> first = qobject_cast<CallScreen *>(navigator()->topLayer());
        QTRY_COMPARE(f->player->starts().size(), 1);
        // The hang-up reaches the double before the group's join.
        qsizetype joinsAtHangUp = -1;
        connect(f->player.get(), &CallSessionPlayer::ended, this, [&] { joinsAtHangUp = gcall->joins().size(); });
        // A group ring still shows over it; answering it ends the first call.
        gcall->ring(QStringLiteral("grp-home"), nextId(), std::nullopt, false, QStringLiteral("Hoa"));
        QVERIFY(waitForIncoming<IncomingGroupCallScreen>());
        click(QStringLiteral("incomingGroup.answer"));
        QVERIFY(!first);
        QTRY_VERIFY(qobject_cast<GroupCallScreen *>(navigator()->topLayer()));
        QTRY_COMPARE(gcall->joins().size(), 1);
        QTRY_VERIFY(!f->player->ends().isEmpty());
        QCOMPARE(joinsAtHangUp, 0);
        // One call's page, and with it one set of media, is alive.
        QCOMPARE(f->root->findChildren<CallScreen *>().size(), 0);
        QCOMPARE(f->root->findChildren<GroupCallScreen *>().size(), 1);
        disconnect(f->player.get(), &CallSessionPlayer::ended, this, nullptr);
    }

    void callAt960AndBackWithARingPending()
    {
        // The window at 960 px with an unread group message: a ring,
        // Answer, the window crossing the narrow width and back while the
        // call runs (home rebuilds under it), End, the back arrow, a second
        // ring left ringing, and pushed statuses after each step.
        // 960 px, home built with every destination registered.
        f->root->resize(960, 860);
        QTRY_VERIFY(f->home->isWideLayout());
        f->home->rebuild();
        QTRY_VERIFY(f->find<QAbstractButton>(QStringLiteral("groupsButton")));
        static int message = 100;
        const QJsonObject unread{{"id", ++message}, {"groupId", "grp-home"}, {"text", "hi"}};
        QVERIFY(f->pushAndSettle(*f->session, QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "gchat"}, {"message", unread}})
                                                                     .toJson(QJsonDocument::Compact))));
        auto badge = [&]() -> QString {
            auto *label = f->find<QLabel>(QStringLiteral("groupsBadge"));
            return label ? label->text() : QString();
        };
        int remaining = 10;
        auto pushStatus = [&] {
            QJsonObject pc = f->service->state().device(kPc);
            QJsonObject status = pc.value(QLatin1String("status")).toObject();
            status.insert(QStringLiteral("remainingMin"), ++remaining);
            return f->pushAndSettle(*f->session, QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "status"}, {"deviceId", kPc},
                                                                                              {"status", status}})
                                                                        .toJson(QJsonDocument::Compact)));
        };
        QTRY_VERIFY(!badge().isEmpty());
        const QString unreadCount = badge();

        f->player->ring(kPc, nextId(), std::nullopt, true);
        QVERIFY(waitForIncoming<IncomingCallScreen>());
        click(QStringLiteral("incoming.answer"));
        QTRY_VERIFY(qobject_cast<CallScreen *>(navigator()->topLayer()));
        QPointer<CallScreen> call = qobject_cast<CallScreen *>(navigator()->topLayer());
        QVERIFY(pushStatus());
        // Home rebuilds under the call (dark, then light again).
        applyAppTheme(Brightness::dark);
        QVERIFY(pushStatus());
        applyAppTheme(Brightness::light);
        QVERIFY(pushStatus());
        QTRY_VERIFY(f->find<QAbstractButton>(QStringLiteral("call.end")));
        click(QStringLiteral("call.end"));
        QVERIFY(pushStatus());
        if (call && !call->isFinished()) {
            QTRY_VERIFY(f->find<QAbstractButton>(QStringLiteral("backButton")));
            click(QStringLiteral("backButton"));
        }
        QTRY_VERIFY(!call);
        const QString pending = nextId();
        f->player->ring(kPc, pending, std::nullopt, true);
        QVERIFY(waitForIncoming<IncomingCallScreen>());
        QVERIFY(pushStatus());
        QVERIFY(pushStatus());
        f->player->endRing(pending);
        QTRY_COMPARE(navigator()->topLayer(), f->home.data());
        QVERIFY(pushStatus());
        QCOMPARE(badge(), unreadCount);
        verifyOnTop(f->home);
        f->root->resize(1200, 860);
        QTRY_VERIFY(f->home->isWideLayout());
        QTRY_VERIFY(f->find<QAbstractButton>(QStringLiteral("mainMenuButton")));
    }

};

QTEST_MAIN(TestInterruptions)
#include "tst_interruptions.moc"
