#include "app/devices/device_commands.h"

#include "app/service/app_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/service/api/service_api.h"


namespace {

const ChildDevice *findDevice(const FamilyStore &state, const QString &id)
{
    for (const ChildDevice &d : state.state().devices) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

} // namespace

QCoro::Task<> sendDeviceCommand(const DeviceApi &devices, QString deviceId, DeviceCommandType type)
{
    return devices.sendCommand(std::move(deviceId), type);
}

QCoro::Task<> requestDevicePermission(const DeviceApi &devices, QString deviceId, QString permission)
{
    return devices.askPermission(std::move(deviceId), std::move(permission));
}

QCoro::Task<> closeRunningApp(const DeviceApi &devices, QString deviceId, QString appId)
{
    return devices.sendCommand(std::move(deviceId), DeviceCommandType::closeApp, std::move(appId));
}

DevicePolicy lockTogglePolicy(const DevicePolicy &policy, bool lockedByParent)
{
    DevicePolicy next = policy;
    next.lockedNow = !lockedByParent;
    next.lockedUntil.reset();
    next.unlockUntil.reset();
    return next;
}

DevicePolicy policyWithAppBlocked(const DevicePolicy &policy, const ProcessEntry &app)
{
    DevicePolicy next = policy;
    const auto hasId = [&](const QList<AppCatalogueEntry> &entries) {
        return std::any_of(entries.cbegin(), entries.cend(), [&](const AppCatalogueEntry &e) { return e.id == app.id; });
    };
    // A built-in entry already names the app's programs; only an app that
    // no entry knows gets a custom one.
    if (!hasId(next.apps.customApps) && !hasId(builtInAppCatalogue())) {
        CustomApp custom;
        custom.id = app.id;
        custom.name = app.name;
        custom.isGame = false;
        custom.isUnfilteredBrowser = false;
        if (app.process.toLower().endsWith(QLatin1String(".app")))
            custom.macApps = {app.process};
        else
            custom.windowsProcesses = {app.process};
        next.apps.customApps.append(custom);
    }
    next.apps.blockedApps.insert(app.id);
    next.apps.enabled = true;
    return next;
}

QCoro::Task<> addAppToDeviceRules(SignedInSession &session, QString deviceId, ProcessEntry app)
{
    FamilyStore &state = session.store();
    const ChildDevice *held = findDevice(state, deviceId);
    if (!held)
        co_return;
    DevicePolicy next = policyWithAppBlocked(held->policy, app);
    co_await putDevicePolicy(session, std::move(deviceId), std::move(next));
}
