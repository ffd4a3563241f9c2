#include "app/devices/device_edit_requests.h"

#include "app/service/api/device_api.h"
#include "app/service/app_state_store.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <set>

namespace {

qsizetype indexOf(const AppStateStore &store, const QString &id)
{
    for (qsizetype i = 0; i < store.devices.size(); ++i) {
        if (store.devices.at(i).id == id)
            return i;
    }
    return -1;
}

// Applies the changes to the store's copy of the device, when it is still
// there; whether it was.
bool changeDevice(AppStateStore &store, const QString &id, const ChildDeviceChanges &changes)
{
    const qsizetype i = indexOf(store, id);
    if (i < 0)
        return false;
    store.devices[i] = copyChildDeviceWith(store.devices.at(i), changes);
    return true;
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

bool isSharedFromOtherFamily(const AppStateStore &store, const ChildDevice &device)
{
    return device.familyId && store.ownFamilyId && *device.familyId != *store.ownFamilyId;
}

QCoro::Task<> renameDevice(AppStateStore &store, ChildDevice device, QString name)
{
    QPointer<AppStateStore> guard(&store);
    const QString sent = name.trimmed();
    const QString newName = co_await DeviceApi(store.client).rename(device.id, sent);
    if (!guard)
        co_return;
    if (changeDevice(*guard, device.id, changesOfName(newName)))
        guard->notify();
}

QCoro::Task<> renameChild(AppStateStore &store, QString oldChildName, QString newName)
{
    QList<ChildDevice> own;
    for (const ChildDevice &d : std::as_const(store.devices)) {
        if (d.childName == oldChildName && !isSharedFromOtherFamily(store, d))
            own.append(d);
    }
    if (own.isEmpty())
        co_return;
    QPointer<AppStateStore> guard(&store);
    const QString sent = newName.trimmed();
    const QHash<QString, QString> byId = co_await DeviceApi(store.client).renameChild(own.first().id, sent);
    if (!guard)
        co_return;
    for (const ChildDevice &d : std::as_const(own))
        changeDevice(*guard, d.id, changesOfChildName(byId.value(d.id, sent)));
    guard->notify();
}

QCoro::Task<> moveDevice(AppStateStore &store, ChildDevice device, QString childName)
{
    QPointer<AppStateStore> guard(&store);
    const QString newChild = co_await DeviceApi(store.client).move(device.id, childName);
    if (!guard)
        co_return;
    if (changeDevice(*guard, device.id, changesOfChildName(newChild)))
        guard->notify();
}

QCoro::Task<> deleteDevice(AppStateStore &store, ChildDevice device)
{
    const QString id = device.id;
    const qsizetype oldIndex = indexOf(store, id);
    const ChildDevice remembered = oldIndex >= 0 ? store.devices.at(oldIndex) : device;
    const std::optional<LocationFix> oldFix =
        store.deviceLocations.contains(id) ? std::optional<LocationFix>(store.deviceLocations.value(id)) : std::nullopt;
    const bool wasSelected = store.selectedDeviceId == id;

    store.removedDeviceIds.insert(id);
    store.devices.removeIf([&](const ChildDevice &d) { return d.id == id; });
    store.deviceLocations.remove(id);
    if (wasSelected)
        store.selectedDeviceId.reset();
    store.notify();

    QPointer<AppStateStore> guard(&store);
    try {
        co_await DeviceApi(store.client).remove(id);
    } catch (...) {
        if (guard) {
            AppStateStore &s = *guard;
            s.removedDeviceIds.remove(id);
            if (indexOf(s, id) < 0) {
                const qsizetype at = oldIndex < 0 ? s.devices.size() : std::clamp<qsizetype>(oldIndex, 0, s.devices.size());
                s.devices.insert(at, remembered);
            }
            if (oldFix)
                s.deviceLocations.insert(id, *oldFix);
            if (wasSelected)
                s.selectedDeviceId = id;
            s.notify();
        }
        throw;
    }
}

QCoro::Task<QString> requestSwitchCode(const ServiceClient &client, QString deviceId)
{
    return DeviceApi(client).switchCode(std::move(deviceId));
}

QStringList moveTargetChildren(const AppStateStore &store, const ChildDevice &device)
{
    const QString own = device.childName.trimmed();
    std::set<QString> names;
    for (const ChildDevice &d : store.devices) {
        if (isSharedFromOtherFamily(store, d))
            continue;
        const QString name = d.childName.trimmed();
        if (name.isEmpty() || name.compare(own, Qt::CaseInsensitive) == 0)
            continue;
        names.insert(name);
    }
    return QStringList(names.begin(), names.end());
}
