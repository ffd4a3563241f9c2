/*
 * Decides what the lock gate shows and moves it between locked and unlocked. startLockGate() has
 * to run first: until it has loaded the settings, view() stays empty. After that the idle timer
 * and the application's state changes lead to lockAppNow(), while system authentication or the
 * gate's owner leads to unlockAppLock(). Time comes from the injected clock, and changed() tells
 * the view to read view() again.
 */
#include "app/account/lock_gate_state.h"

#include "app/account/local_lock_controller.h"
#include "app/account/periodic_timer.h"
#include "app/l10n/current_catalogue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

// Also true when there are no top-level windows at all, since all_of accepts an empty list.
bool allWindowsHidden()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::all_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        return !window->isVisible() || (window->windowStates() & Qt::WindowMinimized);
    });
}

} // namespace

// mLastActivity is filled from mClock, not from the moved-from parameter; this relies on mClock
// being declared before it in the class.
LockGateState::LockGateState(LocalLockController *controller, QString accountId, Hooks hooks, Clock clock,
                             std::unique_ptr<PeriodicTimer> timer, QObject *parent)
    : QObject(parent), mController(controller), mAccountId(std::move(accountId)), mHooks(std::move(hooks)),
      mClock(std::move(clock)), mIdleTimer(timer ? std::move(timer) : createPeriodicTimer()), mLastActivity(mClock())
{
    connect(controller, &LocalLockController::changed, this, &LockGateState::changed);
}

LockGateState::~LockGateState()
{
    mIdleTimer->stop();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

std::optional<QString> LockGateState::systemAuthButtonLabel() const
{
    if (mController && mController->state().useBio && mSystemAuthAvailable)
        return mSystemAuthLabel;
    return std::nullopt;
}

LockGateView LockGateState::view() const
{
    // Readiness is tested before the PIN: otherwise an account with a PIN could briefly get the
    // setup page while its settings are still loading.
    if (!mReady || !mController)
        return LockGateView::empty;
    if (!mController->state().hasPin())
        return LockGateView::pinSetup;
    return mLocked ? LockGateView::lockScreen : LockGateView::content;
}

QCoro::Task<void> LockGateState::startLockGate()
{
    QPointer<LockGateState> self(this);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &LockGateState::onApplicationStateChanged);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);

    // Both the gate and the controller can be destroyed during an await, so the local QPointers
    // are tested after each one before a member is touched.
    QPointer<LocalLockController> controller = mController;
    if (!controller)
        co_return;
    co_await controller->loadLocalLockSettings(mAccountId);
    if (!self || !controller)
        co_return;
    const LocalLockController::SystemAuthOffer offer = co_await controller->systemAuthOffer();
    if (!self || !controller)
        co_return;
    mSystemAuthAvailable = offer.available;
    mSystemAuthLabel = offer.label;
    mReady = true;
    // mLocked is true from construction; only now is it known whether this account has an active
    // lock.
    mLocked = controller->isLockActive();
    Q_EMIT changed();
    mIdleTimer->start(kIdleCheckInterval, [this] { idleCheck(); });
    if (mLocked)
        co_await tryBiometricUnlock();
}

void LockGateState::lockAppNow()
{
    if (mHooks.closeRoutes)
        mHooks.closeRoutes();
    mLocked = true;
    Q_EMIT changed();
}

void LockGateState::unlockAppLock()
{
    // The idle time restarts here. With a 300 s limit and a last activity 600 s ago, the next idle
    // check would otherwise lock again at once.
    mLastActivity = mClock();
    mLocked = false;
    Q_EMIT changed();
}

QCoro::Task<void> LockGateState::tryBiometricUnlock()
{
    QPointer<LocalLockController> controller = mController;
    if (mBiometricPrompting || !controller || !controller->state().useBio || !mSystemAuthAvailable)
        co_return;
    QPointer<LockGateState> self(this);
    // Set before the await so that a second call returns early; while it is set, coming back to
    // the foreground does not lock either.
    mBiometricPrompting = true;
    const bool ok = co_await controller->authenticateWithSystem(currentCatalogue().lockOpenReason());
    if (!self)
        co_return;
    mBiometricPrompting = false;
    if (ok)
        unlockAppLock();
}

void LockGateState::onAppLifecycleForLock(AppLifecycle state)
{
    // Forgetting the start time here keeps an absence from before the setting was switched on from
    // counting later.
    if (!mController || !mController->isLockActive() || !mController->state().lockOnLeave) {
        mBackgroundSince.reset();
        return;
    }
    switch (state) {
    case AppLifecycle::paused:
    case AppLifecycle::hidden:
        // Only the first of several background states sets the time. Paused at 0 s, hidden at 20 s
        // and resumed at 35 s counts as 35 s away and locks; overwriting it would give 15 s and
        // stay open.
        if (!mBackgroundSince)
            mBackgroundSince = mClock();
        return;
    case AppLifecycle::resumed: {
        const qint64 awayMs = mBackgroundSince ? mBackgroundSince->msecsTo(mClock()) : 0;
        mBackgroundSince.reset();
        if (!mBiometricPrompting && !mLocked
            && awayMs >= std::chrono::duration_cast<std::chrono::milliseconds>(kAwayLockAfter).count()) {
            lockAppNow();
            // Not awaited: a QCoro task starts at once and runs on after this handler returns.
            tryBiometricUnlock();
        }
        return;
    }
    case AppLifecycle::inactive:
    case AppLifecycle::detached:
        return;
    }
}

void LockGateState::onApplicationStateChanged(Qt::ApplicationState state)
{
    onAppLifecycleForLock(appLifecycleFor(state, allWindowsHidden()));
}

void LockGateState::recordActivity()
{
    mLastActivity = mClock();
}

void LockGateState::idleCheck()
{
    if (!mController)
        return;
    const LocalLockState &s = mController->state();
    if (!s.hasPin() || !s.lockEnabled || mLocked || s.idleTime.count() == 0)
        return;
    // Checks come every 15 s, so a 300 s limit can take effect up to about 15 s late.
    const qint64 idleMs = mLastActivity.msecsTo(mClock());
    if (idleMs >= std::chrono::duration_cast<std::chrono::milliseconds>(s.idleTime).count())
        lockAppNow();
}

QCoro::Task<void> LockGateState::forgotPin(std::function<QCoro::Task<bool>()> confirm)
{
    QPointer<LockGateState> self(this);
    QPointer<LocalLockController> controller = mController;
    const bool confirmed = co_await confirm();
    // Only the controller is needed to remove the PIN, so a confirmed removal goes ahead even if
    // the gate has gone meanwhile; the sign-out hook is a member and needs the gate alive.
    if (!confirmed || !controller)
        co_return;
    co_await controller->removeParentPin();
    if (self && mHooks.signOut)
        mHooks.signOut();
}

bool LockGateState::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application, so it sees keys for every object in the main thread, and
    // it passes them on unchanged.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        recordActivity();
    return QObject::eventFilter(watched, event);
}
