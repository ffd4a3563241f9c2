// Rings and calls arriving over every dialog-like page, sheet and menu the
// home screen opens, as the app assembles them: afterwards the stack is as
// it was and the page underneath takes keys and clicks again.
#include "app/calls/call_screen.h"
#include "app/calls/group_call_screen.h"
#include "app/calls/incoming_call_screen.h"
#include "app/calls/incoming_group_call_screen.h"
#include "app/calls/ringtone.h"
#include "app/devices/device_menu.h"
#include "app/family/family_groups_controller.h"
#include "app/home/family_home_entries.h"
#include "app/home/home_destinations.h"
#include "app/kit/app_theme.h"
#include "app/kit/current_device.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/rules/rule_screens.h"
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

// Keys that act at once (sign out, an update check) and open nothing to
// come back to.
const QStringList &actionKeys()
{
    static const QStringList keys{QStringLiteral("logout"), QStringLiteral("checkUpdate"), QStringLiteral("update")};
    return keys;
}
} // namespace

class TestInterruptions : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CallsFixture> f;
    std::unique_ptr<FamilyChatPlayer> chats;
    std::unique_ptr<GroupCallDouble> gcall;
    int serial = 0;

    Navigator *navigator() const { return f->root->navigator(); }
    QString nextId() { return QStringLiteral("int-%1").arg(++serial); }

    // Opens the destination from home; the new layer, or none.
    QWidget *open(const QString &key)
    {
        const qsizetype before = navigator()->layers().size();
        homeDestination(key)({*f->session, f->home, currentDevice(*f->store)});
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
        } else if (kind == QLatin1String("group ring declined")) {
            gcall->ring(QStringLiteral("grp-home"), id, std::nullopt, false, QStringLiteral("Hoa"));
            QPointer<IncomingGroupCallScreen> ring = waitForIncoming<IncomingGroupCallScreen>();
            QVERIFY(ring);
            click(QStringLiteral("incomingGroup.decline"));
            QTRY_VERIFY(!ring || ring->isFinished());
        }
    }

    // The layer takes the keys and clicks: it is the last one shown among
    // the navigator's children, it has the focus, and a click at its centre
    // lands inside it.
    void verifyOnTop(QWidget *layer)
    {
        QTRY_VERIFY(layer->isVisible());
        QWidget *last = nullptr;
        for (QObject *child : navigator()->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisible())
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

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<CallsFixture>();
        QVERIFY(f->isValid());
        registerDeviceMenu();
        registerFamilyHomeEntries();
        registerRuleScreens();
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
        for (int guard = 0; guard < 10 && navigator()->topLayer() != f->home.data(); ++guard) {
            QPointer<QWidget> top = navigator()->topLayer();
            if (auto *overlay = qobject_cast<ModalOverlay *>(top))
                overlay->dismiss();
            else if (auto *screen = qobject_cast<Screen *>(top))
                screen->close();
            QTRY_VERIFY(!top || navigator()->topLayer() != top);
        }
        QCOMPARE(navigator()->topLayer(), f->home.data());
        Ringtone::instance().stop();
    }
    void cleanupTestCase()
    {
        gcall.reset();
        chats.reset();
        f.reset();
    }

    void overEveryDestination_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("interruption");
        const QStringList kinds{QStringLiteral("ring declined"), QStringLiteral("ring cancelled by the child"),
                                QStringLiteral("group ring declined"), QStringLiteral("call answered and ended")};
        for (const QString &key : homeDestinationKeys()) {
            if (actionKeys().contains(key))
                continue;
            for (const QString &kind : kinds)
                QTest::newRow(qPrintable(key + QStringLiteral(" × ") + kind)) << key << kind;
        }
    }
    void overEveryDestination()
    {
        QFETCH(QString, key);
        QFETCH(QString, interruption);
        QPointer<QWidget> layer = open(key);
        if (!layer)
            QSKIP("opens no layer over home with this family");
        const QList<QWidget *> before = navigator()->layers();
        interrupt(interruption);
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

    void ringClosesAnOpenMenu()
    {
        auto *button = f->find<QAbstractButton>(QStringLiteral("mainMenuButton"));
        QVERIFY(button);
        QPointer<QMenu> menu = button->findChild<QMenu *>(QStringLiteral("mainMenu"));
        QVERIFY(menu);
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
        QTRY_VERIFY(menu->isVisible());
        interrupt(QStringLiteral("ring declined"));
        QVERIFY(!menu || !menu->isVisible());
        QTRY_COMPARE(navigator()->topLayer(), f->home.data());
        verifyOnTop(f->home);
    }
};

QTEST_MAIN(TestInterruptions)
#include "tst_interruptions.moc"
