// The lock gate's rules: start, idle lock, background time, system
// authentication, forgotten PIN. Time moves through an injected clock and
// the idle timer's ticks are fired by the test.
#include "app/account/confirm_with_local_lock.h"
#include "app/account/local_lock_controller.h"
#include "app/account/lock_gate_state.h"
#include "app/account/parent_pin_hash.h"
#include "app/account/periodic_timer.h"
#include "app/l10n/current_catalogue.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/account/await_task.h"
#include "tests/account/manual_timer.h"
#include "tests/account/memory_lock_preferences.h"

#include <QKeyEvent>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Ends the name of each preference used here, as in tlm.pinHash.acct-7, because the lock settings
// are kept per account.
const QString kAccount = QStringLiteral("acct-7");

} // namespace

// Each test writes preferences first and then starts the gate, which reads them through the
// controller. After that nothing happens by itself: advance() moves the clock, and tick() or a
// lifecycle notice makes the gate look at it.
class TestAccountLockGate : public QObject {
    Q_OBJECT

    std::shared_ptr<MemoryLockPreferences> mPrefs;
    // Plays the system's authentication prompt. Tests set its answer in advance, or hold the
    // prompt open and finish it later.
    std::shared_ptr<FakeLocalAuthenticator> mAuth;
    std::unique_ptr<LocalLockController> mController;
    // Works with a plain pointer to the controller, so it has to be destroyed first.
    std::unique_ptr<LockGateState> mGate;
    // The one clock for both controller and gate; it stands still unless advance() is called.
    QDateTime mNow;
    // Filled in through ManualTimer with the interval that the gate asks for.
    std::chrono::milliseconds mInterval{0};
    // Set through ManualTimer and points to the callback that the gate registers. Null as long as
    // no timer has been made.
    std::function<void()> *mTick = nullptr;
    int mClosedRoutes = 0;
    int mSignOuts = 0;

    // Stores a PIN as if the parent had chosen it earlier. The hash comes from the app's own
    // function with the same salt that is stored beside it, since the check of a typed PIN needs
    // the matching pair.
    void storePin(const QString &pin)
    {
        const QString salt = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==");
        mPrefs->setString("tlm.pinHash." + kAccount, hashParentPin(salt, pin));
        mPrefs->setString("tlm.pinSalt." + kAccount, salt);
    }
    // Builds a gate over the current preferences and returns when its start is complete. A second
    // call within a test replaces the gate, much like a restart of the app with the same storage.
    void startGate()
    {
        Clock clock = [this] { return mNow; };
        mController->setClock(clock);
        LockGateState::Hooks hooks{[this] { ++mClosedRoutes; }, [this] { ++mSignOuts; }};
        mGate = std::make_unique<LockGateState>(mController.get(), kAccount, hooks, clock,
                                                std::make_unique<ManualTimer>(&mInterval, &mTick));
        await(mGate->startLockGate());
    }
    // Moves the clock and nothing else, so an expired limit goes unnoticed until tick() or a
    // lifecycle notice follows.
    void advance(std::chrono::seconds by) { mNow = mNow.addSecs(by.count()); }
    void tick()
    {
        // Two separate conditions: a timer exists, and the gate has given it a callback.
        QVERIFY(mTick && *mTick);
        (*mTick)();
    }

private Q_SLOTS:
    void init()
    {
        mPrefs = std::make_shared<MemoryLockPreferences>();
        mAuth = std::make_shared<FakeLocalAuthenticator>();
        // Without system authentication the start opens no prompt, so most tests can deal with the
        // PIN alone. Those about the prompt switch it on themselves.
        mAuth->supported = false;
        mController = std::make_unique<LocalLockController>(mPrefs, mAuth);
        mNow = QDateTime(QDate(2026, 5, 4), QTime(9, 0), Qt::LocalTime);
        mClosedRoutes = 0;
        mSignOuts = 0;
        // Points into a timer that went away with the previous gate, so it must not survive into
        // the next test.
        mTick = nullptr;
    }
    void cleanup()
    {
        mGate.reset();
        mController.reset();
    }

    void startsLockedWithPinOrInSetupWithout()
    {
        storePin("1234");
        startGate();
        QVERIFY(mGate->ready());
        // Compared as int, which lets QCOMPARE print both values when they differ.
        QCOMPARE(int(mGate->view()), int(LockGateView::lockScreen));
        // The gate checks the idle time at this interval, so in real use the lock can come up to
        // 15 seconds after the limit has passed.
        QCOMPARE(mInterval, std::chrono::milliseconds(15s));

        // No PIN: the setup screen, even with the lock disabled; the first PIN opens the content.
        mPrefs->values.clear();
        mPrefs->setBool("tlm.lockEnabled." + kAccount, false);
        startGate();
        QCOMPARE(int(mGate->view()), int(LockGateView::pinSetup));
        await(mController->setParentPin("5678"));
        mGate->unlockAppLock();
        QCOMPARE(int(mGate->view()), int(LockGateView::content));
    }

    void idleCheckLocksAfterIdleTime()
    {
        storePin("1234");
        // Two minutes, so the limit is 120 s. At 119 s the gate stays open, the key press starts
        // again from zero, another 119 s still leave it open although 238 s have passed since
        // unlocking, and one second more reaches exactly 120 and locks.
        mPrefs->setInt("tlm.idleMin." + kAccount, 2);
        startGate();
        mGate->unlockAppLock();

        advance(119s);
        tick();
        QVERIFY(!mGate->locked());
        // A key press starts the idle time again.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The event goes to the test object, which the gate has no link to. That the idle time
        // restarts shows that input is watched across the whole application.
        QCoreApplication::sendEvent(this, &key);
        advance(119s);
        tick();
        QVERIFY(!mGate->locked());
        advance(1s);
        tick();
        QVERIFY(mGate->locked());
        // Locking also runs the first hook, once, so that routes lying over the content are
        // closed.
        QCOMPARE(mClosedRoutes, 1);
        QCOMPARE(mAuth->promptCount, 0); // an idle lock opens no prompt
    }

    void idleCheckOffOrLockDisabledNeverLocks_data()
    {
        QTest::addColumn<int>("idleMin");
        QTest::addColumn<bool>("lockEnabled");
        QTest::newRow("auto-lock off") << 0 << true;
        QTest::newRow("lock disabled") << 5 << false;
    }
    void idleCheckOffOrLockDisabledNeverLocks()
    {
        QFETCH(int, idleMin);
        QFETCH(bool, lockEnabled);
        storePin("1234");
        mPrefs->setInt("tlm.idleMin." + kAccount, idleMin);
        mPrefs->setBool("tlm.lockEnabled." + kAccount, lockEnabled);
        startGate();
        // The two rows differ here: without auto-lock the gate still starts locked, while a
        // disabled lock starts open even though a PIN is stored.
        QCOMPARE(mGate->locked(), lockEnabled);
        mGate->unlockAppLock();
        // Far beyond the 5 minutes of the second row, so a lock left switched off by mistake in
        // the data could not hide behind a short wait.
        advance(24h);
        tick();
        QVERIFY(!mGate->locked());
    }

    void backgroundTimeLocksOnReturn_data()
    {
        QTest::addColumn<int>("awaySeconds");
        QTest::addColumn<bool>("lockOnLeave");
        QTest::addColumn<bool>("locks");
        QTest::newRow("29 s away") << 29 << true << false;
        // The limit is inclusive: 30 s lock, 29 s do not.
        QTest::newRow("exactly 30 s away") << 30 << true << true;
        QTest::newRow("an hour away") << 3600 << true << true;
        QTest::newRow("lock on leave off") << 3600 << false << false;
    }
    void backgroundTimeLocksOnReturn()
    {
        QFETCH(int, awaySeconds);
        QFETCH(bool, lockOnLeave);
        QFETCH(bool, locks);
        storePin("1234");
        mPrefs->setBool("tlm.lockOnLeave." + kAccount, lockOnLeave);
        // Switches the idle lock off, so that the hour in the longer rows can lock through the
        // background time and in no other way.
        mPrefs->setInt("tlm.idleMin." + kAccount, 0);
        startGate();
        mGate->unlockAppLock();
        mGate->onAppLifecycleForLock(AppLifecycle::hidden);
        advance(10s);
        mGate->onAppLifecycleForLock(AppLifecycle::paused); // the first background notice counts
        mGate->onAppLifecycleForLock(AppLifecycle::inactive);
        // Ten seconds have already passed since the hidden notice. For the row with 30 this adds
        // 20: counted from hidden that makes 30 and locks, counted from the later paused notice it
        // would be 20 and stay open.
        advance(std::chrono::seconds(awaySeconds - 10));
        mGate->onAppLifecycleForLock(AppLifecycle::resumed);
        QCOMPARE(mGate->locked(), locks);
    }

    void desktopFocusLossCountsAsBackgroundOnlyWhenMinimised()
    {
        // The second argument says whether the window is minimised. Merely switching to another
        // window gives inactive, which does not start the background time; minimising gives
        // hidden, which does.
        QCOMPARE(int(appLifecycleFor(Qt::ApplicationInactive, true)), int(AppLifecycle::hidden));
        QCOMPARE(int(appLifecycleFor(Qt::ApplicationInactive, false)), int(AppLifecycle::inactive));
        QCOMPARE(int(appLifecycleFor(Qt::ApplicationActive, false)), int(AppLifecycle::resumed));
        QCOMPARE(int(appLifecycleFor(Qt::ApplicationSuspended, false)), int(AppLifecycle::paused));
    }

    void systemAuthenticationUnlocks()
    {
        storePin("1234");
        mPrefs->setBool("tlm.useBio." + kAccount, true);
        mAuth->supported = true;
        mAuth->kinds = {LocalAuthKind::face};
        // Keeps each prompt open until finishPrompt() is called, which makes the state in between
        // testable.
        mAuth->holdPrompts = true;
        Clock clock = [this] { return mNow; };
        mController->setClock(clock);
        // Built by hand because startGate() waits for the start to complete, and here the test
        // itself has to answer the prompt that the start opens. The hooks are left empty.
        mGate = std::make_unique<LockGateState>(mController.get(), kAccount, LockGateState::Hooks{}, clock,
                                                std::make_unique<ManualTimer>(&mInterval, &mTick));
        auto starting = mGate->startLockGate();
        QTRY_COMPARE(mAuth->openPrompts, 1);
        QCOMPARE(mAuth->lastReason, currentCatalogue().lockOpenReason());
        QVERIFY(!mAuth->lastOptions.biometricOnly && mAuth->lastOptions.stickyAuth);
        QCOMPARE(mGate->systemAuthButtonLabel(), std::optional<QString>(currentCatalogue().biometricFaceRecognition()));
        // A second attempt while the prompt is open does nothing.
        auto second = mGate->tryBiometricUnlock();
        // Still one prompt in total, the one opened by the start.
        QCOMPARE(mAuth->promptCount, 1);
        mAuth->finishPrompt(true);
        QTRY_VERIFY(!mGate->locked());

        // A resume while the gate's own prompt is open does not lock again.
        mGate->lockAppNow();
        // The earlier prompt is finished, so this attempt opens a new one, unlike the second
        // attempt above.
        auto third = mGate->tryBiometricUnlock();
        QTRY_COMPARE(mAuth->openPrompts, 1);
        mAuth->finishPrompt(false);
        QTRY_VERIFY(!mGate->biometricPrompting());
        QVERIFY(mGate->locked()); // a failed prompt leaves the lock screen
    }

    void systemAuthLabels_data()
    {
        QTest::addColumn<QList<LocalAuthKind>>("kinds");
        QTest::addColumn<QString>("label");
        const S &s = currentCatalogue();
        // Fingerprint stands first in the list and the label is still the one for face, so the
        // choice follows the kind and not the position.
        QTest::newRow("face first") << QList<LocalAuthKind>{LocalAuthKind::fingerprint, LocalAuthKind::face}
                                    << s.biometricFaceRecognition();
        QTest::newRow("fingerprint") << QList<LocalAuthKind>{LocalAuthKind::fingerprint} << s.lockMethodFingerprint();
        QTest::newRow("strong") << QList<LocalAuthKind>{LocalAuthKind::strong} << s.lockMethodFingerprintOrFace();
        QTest::newRow("none") << QList<LocalAuthKind>{} << s.lockMethodBiometrics();
    }
    void systemAuthLabels()
    {
        QFETCH(QList<LocalAuthKind>, kinds);
        QFETCH(QString, label);
        mAuth->kinds = kinds;
        QCOMPARE(await(mController->systemAuthLabel()), label);
        // From here on the authenticator fails when asked. The label falls back to the general
        // word and both questions answer false, so no exception reaches the screens.
        mAuth->failWith = true;
        QCOMPARE(await(mController->systemAuthLabel()), currentCatalogue().lockMethodBiometrics());
        QVERIFY(!await(mController->canUseSystemAuth()));
        QVERIFY(!await(mController->authenticateWithSystem("x")));
    }

    void turningSystemAuthOnNeedsIt()
    {
        startGate();
        mAuth->result = false;
        // The parent has to pass the prompt before the setting is stored; a refused prompt returns
        // false and leaves useBio as it was.
        QVERIFY(!await(mController->setLocalLockEnabled(true)));
        QVERIFY(!mController->state().useBio);
        QCOMPARE(mAuth->lastReason, currentCatalogue().lockEnableReason());
        mAuth->result = true;
        QVERIFY(await(mController->setLocalLockEnabled(true)));
        QVERIFY(mController->state().useBio);
        // The prompt would fail now, yet switching off succeeds: turning system authentication off
        // does not depend on passing it.
        mAuth->result = false;
        QVERIFY(await(mController->setLocalLockEnabled(false)));
        QVERIFY(!mController->state().useBio);
    }

    void confirmBeforeSensitiveAction_data()
    {
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("confirmSensitive");
        QTest::addColumn<bool>("useBio");
        QTest::addColumn<bool>("systemAuthPasses");
        QTest::addColumn<bool>("dialogAnswer");
        QTest::addColumn<bool>("dialogShown");
        QTest::addColumn<bool>("result");
        // With no PIN stored there is nothing to confirm against, so the action goes ahead even
        // though confirmation is on and the prompt would fail.
        QTest::newRow("no PIN") << false << true << true << false << false << false << true;
        QTest::newRow("confirmation off") << true << false << false << false << false << false << true;
        QTest::newRow("system authentication passes") << true << true << true << true << false << false << true;
        // A failed prompt is not a refusal. The PIN dialog opens next and its answer decides.
        QTest::newRow("failed prompt falls back to PIN") << true << true << true << false << true << true << true;
        QTest::newRow("PIN dialog cancelled") << true << true << false << false << false << true << false;
    }
    void confirmBeforeSensitiveAction()
    {
        QFETCH(bool, pin);
        QFETCH(bool, confirmSensitive);
        QFETCH(bool, useBio);
        QFETCH(bool, systemAuthPasses);
        QFETCH(bool, dialogAnswer);
        QFETCH(bool, dialogShown);
        QFETCH(bool, result);
        if (pin)
            storePin("1234");
        mPrefs->setBool("tlm.confirmSensitive." + kAccount, confirmSensitive);
        mPrefs->setBool("tlm.useBio." + kAccount, useBio);
        // No gate is started in this test, so the settings written above are loaded into the
        // controller directly.
        await(mController->loadLocalLockSettings(kAccount));
        mAuth->result = systemAuthPasses;
        QStringList dialogs;
        // A coroutine lambda reads its captures from the lambda object. It is therefore kept in a
        // variable that outlives the awaited calls, not written inline as a temporary that might
        // go first.
        auto open = [&](QString reason) -> QCoro::Task<bool> {
            dialogs.append(reason);
            co_return dialogAnswer;
        };
        QCOMPARE(await(confirmWithLocalLock(*mController, QStringLiteral("Remove device"), open)), result);
        // Compares the whole list, so a dialog shown twice, or with another reason, fails as well.
        QCOMPARE(dialogs, dialogShown ? QStringList{"Remove device"} : QStringList{});
        // Where the dialog is needed but no screen can show it, the action is refused.
        if (dialogShown)
            QVERIFY(!await(confirmWithLocalLock(*mController, QStringLiteral("x"), nullptr)));
    }

    void forgottenPinRemovesAndSignsOut()
    {
        storePin("1234");
        startGate();
        // The callback is the question to the parent. Answering no must leave the PIN in place and
        // sign nobody out.
        await(mGate->forgotPin([]() -> QCoro::Task<bool> { co_return false; }));
        QVERIFY(mController->state().hasPin());
        QCOMPARE(mSignOuts, 0);
        await(mGate->forgotPin([]() -> QCoro::Task<bool> { co_return true; }));
        QVERIFY(!mController->state().hasPin());
        QCOMPARE(mSignOuts, 1);
        // With the PIN gone the gate asks for a new one and does not open the content, so
        // resetting is no way past the lock.
        QCOMPARE(int(mGate->view()), int(LockGateView::pinSetup));
    }
};

QTEST_MAIN(TestAccountLockGate)
#include "tst_lock_gate.moc"
