/*
 * Checks the device switcher menu against a service double: the entries it lists, how the built
 * menu marks them, and what choosing one does. A single fixture serves the whole run, so init()
 * puts the service, the player and the selected device back before each case. Choices are fed
 * straight to the menu's selection handler, and their effect is read from the store, from the
 * policy bodies the player received or from the service's stored state.
 */
#include "app/home/device_switcher_menu.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "tests/support/screenshot.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/run_task.h"

#include <QImage>
#include <QMenu>
#include <QTest>

namespace {

// Both devices belong to Minh, so lock-all covers exactly these two; the phone used in some cases
// is Lan's.
const QString pc = QStringLiteral("dev-pc-minh");
const QString tv = QStringLiteral("dev-tv-living");

} // namespace

class TestSwitcher : public QObject {
    Q_OBJECT
    std::unique_ptr<DevicesFixture> f;
    // Built on the fixture's service, so it is declared after the fixture and destroyed before it.
    std::unique_ptr<ChildDevicePlayer> player;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
    }
    void init()
    {
        f->resetService();
        player = std::make_unique<ChildDevicePlayer>(*f->service);
        player->playEveryDevice();
        // A timed lock and an unlock on the PC that lock-all must clear.
        QJsonObject device = f->service->state().device(pc);
        // JSON objects are values: the edited policy has to go back into the device, and the
        // device into the service's state, or the service keeps the old one.
        QJsonObject policy = device.value("policy").toObject();
        policy.insert("lockedUntil", "2030-01-01T10:00:00.000Z");
        policy.insert("unlockUntil", "2030-01-01T09:00:00.000Z");
        device.insert("policy", policy);
        f->service->state().setDevice(device);
        // Loading comes after the edit so that the family is read with both times in it. The PC is
        // selected again because an earlier case may have left another device selected.
        tlmtest::runTask(f->session->family().loadFamily());
        f->store->selectDevice(pc);
    }

    // Headers per child name, devices in list order, the current one
    // marked, lock-all only for a child with two devices.
    void entries()
    {
        DeviceSwitcherMenu menu(*f->session);
        using E = DeviceSwitcherMenu::Entry;
        // The fields run value, text, choosable, current. A header has an empty value and cannot
        // be chosen, and a default entry closes each child's group. Lan has one device, so no
        // lock-all entry follows the phone.
        const QList<E> want{{"", "Minh", false, false},
                            {pc, "Minh's PC", true, true},
                            {tv, "Living room TV", true, false},
                            {"lockall:Minh", "Lock all of Minh's devices", true, false},
                            {},
                            {"", "Lan", false, false},
                            {"dev-phone-lan", "Lan's phone", true, false},
                            {}};
        const QList<E> got = menu.entries();
        // A failed comparison leaves the case, so a shorter list never reaches the indexing below.
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i) {
            QCOMPARE(got.at(i).value, want.at(i).value);
            QCOMPARE(got.at(i).choosable, want.at(i).choosable);
            QCOMPARE(got.at(i).current, want.at(i).current);
        }
        QCOMPARE(got.at(0).text, QStringLiteral("Minh"));
        QCOMPARE(got.at(3).text, QStringLiteral("Lock all of Minh's devices"));
        // The built menu: headers are disabled, the current device checked.
        menu.menu()->popup(QPoint(0, 0));
        QTRY_VERIFY(menu.menu()->isVisible());
        int headers = 0;
        for (QAction *a : menu.menu()->actions()) {
            // Separators are left out, so the count holds only headers.
            if (!a->isSeparator() && !a->isEnabled())
                ++headers;
            if (a->data().toString() == pc)
                QVERIFY(a->isChecked());
        }
        // One header for Minh and one for Lan. A disabled device or lock-all entry would raise the
        // count to 3 or more.
        QCOMPARE(headers, 2);
        menu.menu()->hide();
    }

    // The lock-all entry carries a lock drawn in the theme's lock-all
    // orange, not a text glyph in the menu's ink.
    void lockAllEntryHasTheOrangeLock()
    {
        DeviceSwitcherMenu menu(*f->session, f->root.get());
        menu.menu()->popup(QPoint(0, 0));
        QTRY_VERIFY(menu.menu()->isVisible());
        QAction *lockAll = nullptr;
        for (QAction *a : menu.menu()->actions())
            if (a->data().toString().startsWith("lockall:"))
                lockAll = a;
        QVERIFY(lockAll);
        QCOMPARE(lockAll->text(), QStringLiteral("Lock all of Minh's devices"));
        QVERIFY(!lockAll->icon().isNull());
        // The middle of the lock's body.
        const QImage drawn = lockAll->icon().pixmap(QSize(24, 24), 1.0).toImage();
        // At a pixel ratio of 1.0 the image is at most 24 pixels a side, so (12, 16) is halfway
        // across and two thirds down. Both sides go through rgb(), which drops the alpha, so only
        // the colour is compared.
        QCOMPARE(drawn.pixelColor(12, 16).rgb(), QColor(0xD9653B).rgb());
        QVERIFY(tlmtest::saveScreenshot(menu.menu(), QStringLiteral("lock-all-entry")));
        menu.menu()->hide();
    }

    void choosingADeviceSelectsIt()
    {
        DeviceSwitcherMenu menu(*f->session);
        menu.onDeviceMenuSelected(QStringLiteral("dev-phone-lan"));
        QCOMPARE(f->store->state().selectedDeviceId, std::optional<QString>(QStringLiteral("dev-phone-lan")));
    }

    // Lock-all starts one PUT per device at once: the double holds both
    // before answering either; timed lock and unlock are cleared.
    void lockAllSavesAtOnce()
    {
        DeviceSwitcherMenu menu(*f->session);
        // Holding starts before the choice, so neither save can be answered before both are
        // counted.
        player->setHoldPolicyReplies(true);
        menu.onDeviceMenuSelected(QStringLiteral("lockall:Minh"));
        // Saves sent one after the other would stay at 1 here, the second waiting for the first
        // one's held reply, and the check would time out.
        QTRY_COMPARE(player->heldPolicyReplies(), 2);
        for (const QString &id : {pc, tv}) {
            const QJsonObject body = player->policies(id).last();
            QCOMPARE(body.value("lockedNow").toBool(), true);
            // init() gave the PC both times, so for it their absence shows that lock-all dropped
            // them.
            QVERIFY(!body.contains("lockedUntil"));
            QVERIFY(!body.contains("unlockUntil"));
            // Both replies are still held, so the store must show the lock before the service has
            // answered.
            QVERIFY(f->store->state().device(id)->policy.lockedNow);
        }
        player->releaseNext();
        player->releaseNext();
    }

    // One refused: the other is stored, and the failure shows.
    void oneRefused()
    {
        // This player takes only the TV, so the refusal does not touch the PC's save.
        ChildDevicePlayer refusing(*f->service);
        refusing.play(tv);
        refusing.setMode(ChildDevicePlayer::Mode::refuse);
        DeviceSwitcherMenu menu(*f->session, f->root.get());
        menu.show();
        menu.onDeviceMenuSelected(QStringLiteral("lockall:Minh"));
        QTRY_VERIFY(!f->snackText().isEmpty());
        // Read from the service rather than the store: the PC's lock stays although the TV's was
        // refused.
        QVERIFY(f->service->state().device(pc).value("policy").toObject().value("lockedNow").toBool());
        QVERIFY(!f->service->state().device(tv).value("policy").toObject().value("lockedNow").toBool());
    }
};

QTEST_MAIN(TestSwitcher)
#include "tst_switcher.moc"
