/*
 * Holds one account's lock settings in mState and keeps the preferences store and the service copy
 * of the PIN in step with it. Setters change mState first and then save every key. Loading reads
 * the keys and then reconciles the PIN with the service, where the newer record wins.
 * checkParentPin() counts wrong entries and starts a growing lock-out at each fifth one. Service
 * errors and time-outs are swallowed so the local PIN keeps working, while a write the store
 * refuses is thrown to the caller.
 */
#include "app/account/local_lock_controller.h"

#include "app/account/lock_preferences.h"
#include "app/account/parent_pin_hash.h"
#include "app/account/parent_pin_service.h"
#include "app/service/task_timeout.h"
#include "app/l10n/current_catalogue.h"
#include "platform/localauth/local_authenticator.h"


#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace {

// Only the representation becomes local time; the instant is the same, so comparing with a UTC
// value such as epoch() still holds.
QDateTime fromMillis(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

// Stands in for a missing pinAt when records are compared, so a service record dated after 1970
// beats an undated local PIN.
QDateTime epoch()
{
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

// Lock-out after the wrong entry number fails (a multiple of 5):
// 5 x 2^n minutes, n = fails / 5 - 1 limited to 0..4, at most 60 minutes.
std::chrono::minutes lockoutLength(int fails)
{
    // 5 fails give n = 0 and 5 minutes, 10 give 10, 15 give 20, 20 give 40; 25 give n = 4, so 80
    // cut to 60. The limit on n also keeps the shift small however high the count goes.
    const int n = std::clamp(fails / LocalLockController::kFailsPerLockout - 1, 0, 4);
    return std::chrono::minutes(std::clamp(5 << n, 5, 60));
}

} // namespace

LocalLockController::LocalLockController(std::shared_ptr<LockPreferences> preferences,
                                         std::shared_ptr<LocalAuthenticator> authenticator, QObject *parent)
    : QObject(parent), mPreferences(std::move(preferences)), mAuthenticator(std::move(authenticator))
{
}

LocalLockController::~LocalLockController() = default;

QString LocalLockController::scopedPrefKey(const QString &name) const
{
    return QStringLiteral("tlm.") + name + QLatin1Char('.') + mState.accountId;
}

QCoro::Task<void> LocalLockController::loadLocalLockSettings(std::optional<QString> accountId)
{
    // Comes before the first read because each key contains the account id. Without an argument
    // the current account is read again.
    if (accountId)
        mState.accountId = *accountId;
    const LockPreferences &p = *mPreferences;
    auto time = [&](const char *name) -> std::optional<QDateTime> {
        if (const auto ms = p.getInt(scopedPrefKey(QLatin1String(name))))
            return fromMillis(*ms);
        return std::nullopt;
    };
    mState.pinHash = p.getString(scopedPrefKey(QStringLiteral("pinHash")));
    mState.pinSalt = p.getString(scopedPrefKey(QStringLiteral("pinSalt")));
    mState.pinAt = time("pinAt");
    mState.useBio = p.getBool(scopedPrefKey(QStringLiteral("useBio"))).value_or(false);
    // The three flags from here default to on, so an account with nothing saved starts with the
    // stricter behaviour; useBio defaults to off.
    mState.confirmSensitive = p.getBool(scopedPrefKey(QStringLiteral("confirmSensitive"))).value_or(true);
    mState.lockEnabled = p.getBool(scopedPrefKey(QStringLiteral("lockEnabled"))).value_or(true);
    mState.lockOnLeave = p.getBool(scopedPrefKey(QStringLiteral("lockOnLeave"))).value_or(true);
    if (const auto minutes = p.getInt(scopedPrefKey(QStringLiteral("idleMin"))))
        mState.idleTime = std::chrono::minutes(std::clamp<qint64>(*minutes, 0, 600));
    // Limited while still 64 bits wide, so a stored negative count becomes 0 and a huge one cannot
    // wrap when narrowed to int.
    mState.pinFails = int(std::clamp<qint64>(p.getInt(scopedPrefKey(QStringLiteral("pinFails"))).value_or(0), 0,
                                             std::numeric_limits<int>::max()));
    mState.pinLockedUntil = time("pinLockedUntil");
    // The sync can save and so emit changed() before loaded is set; listeners must look at the
    // flag and not take the first signal as the end of loading.
    co_await syncParentPinWithService();
    mState.loaded = true;
    Q_EMIT changed();
}

void LocalLockController::write(bool ok, const QString &key)
{
    if (!ok)
        throw PreferencesWriteError(key);
}

// Nothing is awaited in here, so the writes go out in one run. The first refused one throws: keys
// before it stay written, later ones are not tried, and changed() is not emitted.
QCoro::Task<void> LocalLockController::saveLocalLockSettings()
{
    LockPreferences &p = *mPreferences;
    // An empty optional removes its key, so a removed PIN loads as absent and not as an empty
    // string.
    auto text = [&](const char *name, const std::optional<QString> &value) {
        const QString key = scopedPrefKey(QLatin1String(name));
        write(value ? p.setString(key, *value) : p.removePreference(key), key);
    };
    auto time = [&](const char *name, const std::optional<QDateTime> &value) {
        const QString key = scopedPrefKey(QLatin1String(name));
        write(value ? p.setInt(key, value->toMSecsSinceEpoch()) : p.removePreference(key), key);
    };
    auto flag = [&](const char *name, bool value) {
        const QString key = scopedPrefKey(QLatin1String(name));
        write(p.setBool(key, value), key);
    };
    auto number = [&](const char *name, qint64 value) {
        const QString key = scopedPrefKey(QLatin1String(name));
        write(p.setInt(key, value), key);
    };
    text("pinHash", mState.pinHash);
    text("pinSalt", mState.pinSalt);
    time("pinAt", mState.pinAt);
    flag("useBio", mState.useBio);
    flag("confirmSensitive", mState.confirmSensitive);
    flag("lockEnabled", mState.lockEnabled);
    flag("lockOnLeave", mState.lockOnLeave);
    number("idleMin", std::chrono::duration_cast<std::chrono::minutes>(mState.idleTime).count());
    number("pinFails", mState.pinFails);
    time("pinLockedUntil", mState.pinLockedUntil);
    Q_EMIT changed();
    co_return;
}

QCoro::Task<void> LocalLockController::syncParentPinWithService()
{
    // A reference of its own keeps the service alive through the waits, even if setPinService()
    // replaces it meanwhile.
    const std::shared_ptr<ParentPinService> service = mPinService;
    if (!service)
        co_return;
    std::optional<ParentPinRecord> remote;
    try {
        // An empty result here is a time-out and ends the sync. A reply that holds no record is
        // different: it goes on and lets the local PIN be uploaded.
        const auto fetched = co_await withTimeout(service->fetchParentPin(), kServiceTimeout);
        if (!fetched)
            co_return; // time-out: keep what is saved
        remote = *fetched;
    } catch (const std::exception &) {
        co_return; // service failure or malformed reply: keep what is saved
    }
    const QDateTime localAt = mState.pinAt.value_or(epoch());
    // With a local PIN dated 10:00, a remote one of 10:05 is taken over, one of 9:55 is
    // overwritten by the local PIN, and one of 10:00 changes nothing. Without a local PIN, any
    // remote record is taken, whatever its date.
    const bool localWins = !remote || (mState.hasPin() && !(remote->at > localAt));
    if (localWins) {
        if (!mState.hasPin())
            co_return;
        if (remote && !(localAt > remote->at))
            co_return; // the same record on both sides
        // An undated PIN gets its date now, since the uploaded record needs one and later syncs
        // compare by it.
        if (!mState.pinAt)
            mState.pinAt = now();
        co_await saveLocalLockSettings();
        const ParentPinRecord local{*mState.pinHash, mState.pinSalt.value_or(QString()), *mState.pinAt};
        try {
            co_await withTimeout(service->putParentPin(local), kServiceTimeout);
        } catch (const std::exception &) {
        }
        co_return;
    }
    // A different hash is a different PIN, so fails against the old one stop counting. With the
    // same hash, a running lock-out stays in force.
    if (remote->hash != mState.pinHash) {
        mState.pinFails = 0;
        mState.pinLockedUntil.reset();
    }
    mState.pinHash = remote->hash;
    mState.pinSalt = remote->salt;
    mState.pinAt = remote->at;
    co_await saveLocalLockSettings();
}

QCoro::Task<void> LocalLockController::setParentPin(QString pin)
{
    if (!isValidPinFormat(pin))
        throw std::invalid_argument("pin");
    // Salt, hash and date are replaced together: the hash is only valid with the salt it was made
    // from, and the new date lets this PIN win the next sync.
    mState.pinSalt = newPinSalt();
    mState.pinHash = hashParentPin(*mState.pinSalt, pin);
    mState.pinAt = now();
    mState.pinFails = 0;
    mState.pinLockedUntil.reset();
    // Saved before the upload, so a slow service cannot delay the new PIN; if the store refuses,
    // the exception also skips the upload.
    co_await saveLocalLockSettings();
    if (const std::shared_ptr<ParentPinService> service = mPinService) {
        const ParentPinRecord record{*mState.pinHash, *mState.pinSalt, *mState.pinAt};
        try {
            co_await withTimeout(service->putParentPin(record), kServiceTimeout);
        } catch (const std::exception &) {
            // The local PIN is in force whether or not the service took it.
        }
    }
}

QCoro::Task<PinCheck> LocalLockController::checkParentPin(QString pin)
{
    const QDateTime at = now();
    if (!mState.hasPin())
        co_return PinCheck::ok;
    // Tested before the hash, so even the right PIN is refused during a lock-out, and such tries
    // do not add to the count.
    if (pinLockoutRemaining(at))
        co_return PinCheck::locked;
    if (hashParentPin(mState.pinSalt.value_or(QString()), pin) == *mState.pinHash) {
        mState.pinFails = 0;
        mState.pinLockedUntil.reset();
        co_await saveLocalLockSettings();
        co_return PinCheck::ok;
    }
    ++mState.pinFails;
    // The count survives the end of a lock-out: entries 1 to 4 are wrong, the 5th locks for 5
    // minutes, 6 to 9 are wrong again and the 10th locks for 10. Saving every fail keeps a restart
    // from clearing it.
    if (mState.pinFails % kFailsPerLockout != 0) {
        co_await saveLocalLockSettings();
        co_return PinCheck::wrong;
    }
    mState.pinLockedUntil = at.addSecs(std::chrono::duration_cast<std::chrono::seconds>(lockoutLength(mState.pinFails)).count());
    co_await saveLocalLockSettings();
    co_return PinCheck::locked;
}

QCoro::Task<void> LocalLockController::removeParentPin()
{
    // The service copy goes first, because a sync that finds a remote record and no local PIN
    // takes the remote one over.
    if (const std::shared_ptr<ParentPinService> service = mPinService) {
        try {
            co_await withTimeout(service->removeAccountPin(), kServiceTimeout);
        } catch (const std::exception &) {
            // Removed locally all the same.
        }
    }
    mState.pinHash.reset();
    mState.pinSalt.reset();
    mState.pinAt.reset();
    mState.useBio = false;
    mState.pinFails = 0;
    mState.pinLockedUntil.reset();
    co_await saveLocalLockSettings();
}

std::optional<std::chrono::milliseconds> LocalLockController::pinLockoutRemaining(std::optional<QDateTime> moment) const
{
    const QDateTime at = moment.value_or(now());
    // A lock-out that ends exactly at this moment counts as over, so a returned duration is
    // greater than zero.
    if (!mState.pinLockedUntil || !(*mState.pinLockedUntil > at))
        return std::nullopt;
    return std::chrono::milliseconds(at.msecsTo(*mState.pinLockedUntil));
}

QCoro::Task<void> LocalLockController::setConfirmSensitive(bool value)
{
    mState.confirmSensitive = value;
    co_await saveLocalLockSettings();
}

QCoro::Task<bool> LocalLockController::setLocalLockEnabled(bool value)
{
    // Awaited as a statement: GCC 12 leaks frames awaited inside a short-circuit test.
    if (value) {
        const bool authenticated = co_await authenticateWithSystem(currentCatalogue().lockEnableReason());
        if (!authenticated)
            co_return false;
    }
    // This switch is stored as useBio; lockEnabled is a separate setting with its own setter.
    // Turning it off asks for no authentication.
    mState.useBio = value;
    co_await saveLocalLockSettings();
    co_return true;
}

QCoro::Task<void> LocalLockController::setLockOnLeave(bool value)
{
    mState.lockOnLeave = value;
    co_await saveLocalLockSettings();
}

QCoro::Task<void> LocalLockController::setLockEnabled(bool value)
{
    mState.lockEnabled = value;
    co_await saveLocalLockSettings();
}

QCoro::Task<void> LocalLockController::setAutoLockMinutes(int minutes)
{
    mState.idleTime = std::chrono::minutes(std::clamp(minutes, 0, 600));
    co_await saveLocalLockSettings();
}

QCoro::Task<bool> LocalLockController::authenticateWithSystem(QString reason)
{
    // After the wait only locals are used, here and in the two methods below, so none of them
    // touches the controller once it resumes.
    const std::shared_ptr<LocalAuthenticator> authenticator = mAuthenticator;
    try {
        const bool authenticated = co_await authenticator->authenticate(reason, LocalAuthOptions{});
        co_return authenticated;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> LocalLockController::canUseSystemAuth()
{
    const std::shared_ptr<LocalAuthenticator> authenticator = mAuthenticator;
    try {
        const bool supported = co_await authenticator->isDeviceSupported();
        co_return supported;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<QString> LocalLockController::systemAuthLabel()
{
    const std::shared_ptr<LocalAuthenticator> authenticator = mAuthenticator;
    QList<LocalAuthKind> kinds;
    try {
        kinds = co_await authenticator->availableKinds();
    } catch (...) {
        kinds.clear();
    }
    const S &s = currentCatalogue();
    // The order decides when several kinds are reported: face comes before fingerprint, and both
    // before the strong and weak kinds, which do not say which sensor is meant. An empty list or a
    // failed query ends at the general label.
    if (kinds.contains(LocalAuthKind::face))
        co_return s.biometricFaceRecognition();
    if (kinds.contains(LocalAuthKind::fingerprint))
        co_return s.lockMethodFingerprint();
    if (kinds.contains(LocalAuthKind::strong) || kinds.contains(LocalAuthKind::weak))
        co_return s.lockMethodFingerprintOrFace();
    co_return s.lockMethodBiometrics();
}

QCoro::Task<LocalLockController::SystemAuthOffer> LocalLockController::systemAuthOffer()
{
    QPointer<LocalLockController> self(this);
    SystemAuthOffer offer;
    offer.available = co_await canUseSystemAuth();
    // The controller may be deleted during the first wait; the label then stays empty and no
    // member is called.
    if (self)
        offer.label = co_await systemAuthLabel();
    co_return offer;
}

int lockoutMinutes(std::chrono::milliseconds remaining)
{
    // Fractions of a second are dropped before rounding up: 299,500 ms is 299 s and (299 + 59) /
    // 60 gives 5, while 60,500 ms gives 1. Less than a second left still shows 1, not 0.
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    return int(std::clamp<qint64>((seconds + 59) / 60, 1, 600));
}
