/*
 * Runs the device menu's edits as coroutines that await the service and then write the answer into
 * the family store. Renames and moves change the store only after the reply, while a delete takes
 * the device out first and puts it back on failure. The session can be destroyed while a request
 * is out, so each coroutine holds it in a QPointer and checks that before touching the store
 * again.
 */
#include "app/devices/device_edit_requests.h"

#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <set>

namespace {

// Applies the changes to the store's copy of the device, when it is still
// there.
void changeDevice(FamilyStore &store, const QString &id, const ChildDeviceChanges &changes)
{
    // Looks the device up at the moment of writing, so the change is laid over what the store
    // holds now and not over the caller's older copy.
    if (const ChildDevice *held = store.state().device(id))
        store.upsertDevice(copyChildDeviceWith(*held, changes));
}

ChildDeviceChanges changesOfName(const QString &name)
{
    ChildDeviceChanges c;
    c.name = name;
    return c;
}

ChildDeviceChanges changesOfChildName(const QString &childName)
{
    ChildDeviceChanges c;
    c.childName = childName;
    return c;
}

} // namespace

bool isSharedFromOtherFamily(const FamilyStore &store, const ChildDevice &device)
{
    // With either family id unknown the device counts as the member's own, so renameChild() and
    // moveTargetChildren() include it.
    return device.familyId && store.state().ownFamilyId && *device.familyId != *store.state().ownFamilyId;
}

QCoro::Task<> renameDevice(SignedInSession &session, ChildDevice device, QString name)
{
    QPointer<SignedInSession> guard(&session);
    const QString sent = name.trimmed();
    const QString newName = co_await session.api().devices.rename(device.id, sent);
    if (!guard)
        co_return;
    changeDevice(guard->store(), device.id, changesOfName(newName));
}

QCoro::Task<> renameChild(SignedInSession &session, QString oldChildName, QString newName)
{
    const FamilyStore &store = session.store();
    QList<ChildDevice> own;
    // Collects copies before the await, because the store's list may change while the request is
    // out.
    for (const ChildDevice &d : std::as_const(store.state().devices)) {
        if (d.childName == oldChildName && !isSharedFromOtherFamily(store, d))
            own.append(d);
    }
    if (own.isEmpty())
        co_return;
    QPointer<SignedInSession> guard(&session);
    const QString sent = newName.trimmed();
    const QHash<QString, QString> byId = co_await session.api().devices.renameChild(own.first().id, sent);
    if (!guard)
        co_return;
    for (const ChildDevice &d : std::as_const(own))
        changeDevice(guard->store(), d.id, changesOfChildName(byId.value(d.id, sent)));
}

QCoro::Task<> moveDevice(SignedInSession &session, ChildDevice device, QString childName)
{
    QPointer<SignedInSession> guard(&session);
    const QString newChild = co_await session.api().devices.move(device.id, childName);
    if (!guard)
        co_return;
    changeDevice(guard->store(), device.id, changesOfChildName(newChild));
}

QCoro::Task<> deleteDevice(SignedInSession &session, ChildDevice device)
{
    FamilyStore &store = session.store();
    const QString id = device.id;
    const qsizetype oldIndex = store.state().deviceIndex(id);
    // The device, its place, location and selection are read before removeDevice(), which takes
    // them from the store. An id not in the list leaves oldIndex negative, and the caller's copy
    // is remembered instead.
    const ChildDevice remembered = oldIndex >= 0 ? store.state().devices.at(oldIndex) : device;
    const std::optional<LocationFix> oldFix = store.state().deviceLocations.contains(id)
        ? std::optional<LocationFix>(store.state().deviceLocations.value(id))
        : std::nullopt;
    const bool wasSelected = store.state().selectedDeviceId == id;
    store.removeDevice(id);

    QPointer<SignedInSession> guard(&session);
    try {
        co_await session.api().devices.remove(id);
    } catch (...) {
        if (guard)
            guard->store().restoreDevice(remembered, oldIndex, oldFix, wasSelected);
        throw;
    }
}

QCoro::Task<QString> requestSwitchCode(const DeviceApi &devices, QString deviceId)
{
    return devices.switchCode(std::move(deviceId));
}

QStringList moveTargetChildren(const FamilyStore &store, const ChildDevice &device)
{
    const QString own = device.childName.trimmed();
    // The set both sorts and drops repeats. For a device of "Anna", the names "anna", "Ben " and
    // "Ben" give just "Ben"; names that differ only in case from each other, but not from the own
    // child, stay separate.
    std::set<QString> names;
    for (const ChildDevice &d : store.state().devices) {
        if (isSharedFromOtherFamily(store, d))
            continue;
        const QString name = d.childName.trimmed();
        if (name.isEmpty() || name.compare(own, Qt::CaseInsensitive) == 0)
            continue;
        names.insert(name);
    }
    return QStringList(names.begin(), names.end());
}
