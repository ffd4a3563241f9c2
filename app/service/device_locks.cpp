/*
 * Changes the lock fields of device policies and saves the result through putDevicePolicy. Each
 * change starts from a copy of the device's current policy, so its other rules are sent back as
 * they were. One path handles a single device, the other each device in the store with a given
 * child name.
 */
#include "app/service/device_locks.h"

#include "app/service/family_store.h"
#include "app/service/policy_saves.h"
#include "app/service/signed_in_session.h"

#include <exception>
#include <vector>

DevicePolicy lockedUntilPolicy(const DevicePolicy &policy, const std::optional<QDateTime> &until)
{
    DevicePolicy next = policy;
    next.lockedNow = false;
    next.lockedUntil = until ? std::optional<QDateTime>(until->toUTC()) : std::nullopt;
    next.unlockUntil.reset();
    return next;
}

QCoro::Task<> lockDeviceUntil(SignedInSession &session, ChildDevice device, std::optional<QDateTime> until)
{
    DevicePolicy next = lockedUntilPolicy(device.policy, until);
    return putDevicePolicy(session, std::move(device), std::move(next));
}

QCoro::Task<> lockAllDevicesOf(SignedInSession &session, QString childName, bool locked)
{
    std::vector<QCoro::Task<>> saves;
    // Held by value, so the loop does not depend on the store's list staying unchanged while saves
    // start.
    const QList<ChildDevice> devices = session.store().state().devices;
    for (const ChildDevice &device : devices) {
        if (device.childName != childName)
            continue;
        DevicePolicy next = device.policy;
        next.lockedNow = locked;
        next.lockedUntil.reset();
        next.unlockUntil.reset();
        saves.push_back(putDevicePolicy(session, device, std::move(next)));
    }
    // All started above; the first failure is passed on once every save ended.
    std::exception_ptr failure;
    for (QCoro::Task<> &save : saves) {
        try {
            // Awaited in list order; catching here keeps one failed save from leaving the later
            // ones unawaited.
            co_await std::move(save);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
