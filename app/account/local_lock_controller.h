#pragma once

#include "app/account/clock.h"
#include "app/account/local_lock_state.h"
#include "app/service/pin_check.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class LocalAuthenticator;
class LockPreferences;
class ParentPinService;

// The local lock behind the lock gate and the security page: the lock
// settings of the signed-in account, the parent PIN record, wrong-PIN
// counting with lock-out, and the service copy of the PIN. Everything is
// stored per account ("tlm." + name + "." + account id) in the preferences
// store at once; changed() follows every save.
//
// One instance serves the process and outlives every operation it starts
// (its coroutines resume on it after waiting for the service).
class LocalLockController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kServiceTimeout{6};
    static constexpr int kFailsPerLockout = 5;

    LocalLockController(std::shared_ptr<LockPreferences> preferences,
                        std::shared_ptr<LocalAuthenticator> authenticator, QObject *parent = nullptr);
    ~LocalLockController() override;

    const LocalLockState &state() const { return mState; }
    bool isLockActive() const { return mState.isLockActive(); }

    void setClock(Clock clock) { mClock = std::move(clock); }
    // The service copy of the PIN for the signed-in account; none leaves
    // the PIN local only.
    void setPinService(std::shared_ptr<ParentPinService> service) { mPinService = std::move(service); }
    const std::shared_ptr<ParentPinService> &pinService() const { return mPinService; }
    LocalAuthenticator &authenticator() const { return *mAuthenticator; }

    // "tlm." + name + "." + account id.
    QString scopedPrefKey(const QString &name) const;

    // Reads the account's keys (absent ones as their defaults), reconciles
    // the PIN with the service copy, marks loaded and notifies.
    QCoro::Task<void> loadLocalLockSettings(std::optional<QString> accountId = std::nullopt);
    // Writes the ten keys in order, then notifies. Throws
    // PreferencesWriteError when the store refuses a write.
    QCoro::Task<void> saveLocalLockSettings();
    QCoro::Task<void> syncParentPinWithService();

    // Throws std::invalid_argument("pin") for a PIN of the wrong format,
    // before anything changes.
    QCoro::Task<void> setParentPin(QString pin);
    QCoro::Task<PinCheck> checkParentPin(QString pin);
    QCoro::Task<void> removeParentPin();

    // Time left of a running lock-out at moment (default now), or none.
    std::optional<std::chrono::milliseconds> pinLockoutRemaining(std::optional<QDateTime> moment = std::nullopt) const;

    QCoro::Task<void> setConfirmSensitive(bool value);
    // The system-authentication switch: turning it on first needs a
    // successful system authentication; false when that failed.
    QCoro::Task<bool> setLocalLockEnabled(bool value);
    QCoro::Task<void> setLockOnLeave(bool value);
    QCoro::Task<void> setLockEnabled(bool value);
    // Limited to 0..600 minutes; 0 turns the idle lock off.
    QCoro::Task<void> setAutoLockMinutes(int minutes);

    // System authentication; every failure of the platform is false.
    QCoro::Task<bool> authenticateWithSystem(QString reason);
    QCoro::Task<bool> canUseSystemAuth();
    // The catalogue's name for the kind of system authentication offered.
    QCoro::Task<QString> systemAuthLabel();
    // Both of the above, as the lock gate and the security page show them.
    struct SystemAuthOffer {
        bool available = false;
        QString label;
    };
    QCoro::Task<SystemAuthOffer> systemAuthOffer();

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const { return mClock(); }
    void write(bool ok, const QString &key);

    std::shared_ptr<LockPreferences> mPreferences;
    std::shared_ptr<LocalAuthenticator> mAuthenticator;
    std::shared_ptr<ParentPinService> mPinService;
    Clock mClock = systemClock();
    LocalLockState mState;
};

// Minutes shown for a lock-out of the given length: whole seconds divided
// by 60, rounded up, limited to 1..600.
int lockoutMinutes(std::chrono::milliseconds remaining);
