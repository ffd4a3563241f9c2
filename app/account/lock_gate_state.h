#pragma once

#include "app/account/app_lifecycle.h"
#include "app/account/clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class LocalLockController;
class PeriodicTimer;

// What the lock gate shows.
enum class LockGateView { empty, pinSetup, content, lockScreen };

// The state and rules of the local lock gate around the signed-in home:
// locked at start when the lock is active, after the idle time, and on
// return after at least 30 s in the background; unlocked by the PIN or the
// system authentication. Widget-free: the gate's view reads view() and
// rebuilds on changed(). Alive while the gate is shown ("mounted").
class LockGateState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIdleCheckInterval{15};
    static constexpr std::chrono::seconds kAwayLockAfter{30};

    struct Hooks {
        // Clears what would stand above the lock (open pop-up menus).
        std::function<void()> closeRoutes;
        // The owner's sign-out, run after a forgotten PIN was removed.
        std::function<void()> signOut;
    };

    // timer: the idle check's timer (createPeriodicTimer() when none).
    LockGateState(LocalLockController *controller, QString accountId, Hooks hooks, Clock clock = systemClock(),
                  std::unique_ptr<PeriodicTimer> timer = nullptr, QObject *parent = nullptr);
    ~LockGateState() override;

    bool locked() const { return mLocked; }
    bool ready() const { return mReady; }
    bool biometricPrompting() const { return mBiometricPrompting; }
    bool systemAuthAvailable() const { return mSystemAuthAvailable; }
    // The label of the lock screen's system-authentication button, or none
    // when that button is hidden.
    std::optional<QString> systemAuthButtonLabel() const;
    QDateTime lastActivity() const { return mLastActivity; }
    LockGateView view() const;

    // Registers for lifecycle changes and key events, loads the account's
    // settings, then locks when the lock is active and starts the idle check.
    QCoro::Task<void> startLockGate();
    void lockAppNow();
    void unlockAppLock();
    QCoro::Task<void> tryBiometricUnlock();
    void onAppLifecycleForLock(AppLifecycle state);
    // A key press or pointer event: the idle time starts again.
    void recordActivity();
    // Runs every 15 s.
    void idleCheck();
    // The forgotten-PIN action: when confirm yields true, removes the PIN
    // and signs out.
    QCoro::Task<void> forgotPin(std::function<QCoro::Task<bool>()> confirm);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    QPointer<LocalLockController> mController;
    QString mAccountId;
    Hooks mHooks;
    Clock mClock;
    std::unique_ptr<PeriodicTimer> mIdleTimer;

    bool mLocked = true;
    bool mBiometricPrompting = false;
    bool mReady = false;
    std::optional<QDateTime> mBackgroundSince;
    QDateTime mLastActivity;
    QString mSystemAuthLabel;
    bool mSystemAuthAvailable = false;
};
