#include "app/devices/device_commands.h"

#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/service/enum_names.h"
#include "app/service/service_client.h"

#include <QJsonObject>

#include <exception>
#include <vector>

namespace {

QCoro::Task<> postCommand(const ServiceClient &client, QString deviceId, QJsonObject body)
{
    const QString path = QStringLiteral("/v1/devices/") + deviceId + QStringLiteral("/command");
    const QJsonValue value(body);
    co_await client.serviceCall(QStringLiteral("POST"), path, value);
}

const ChildDevice *findDevice(const FamilyStore &state, const QString &id)
{
    for (const ChildDevice &d : state.state().devices) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

} // namespace

QCoro::Task<> sendDeviceCommand(const ServiceClient &client, QString deviceId, DeviceCommandType type)
{
    QJsonObject body{{QStringLiteral("type"), QString(enumName(type))}};
    co_await postCommand(client, std::move(deviceId), std::move(body));
}

QCoro::Task<> requestDevicePermission(const ServiceClient &client, QString deviceId, QString permission)
{
    QJsonObject body{{QStringLiteral("type"), QStringLiteral("askPermission")}, {QStringLiteral("target"), permission}};
    co_await postCommand(client, std::move(deviceId), std::move(body));
}

QCoro::Task<> closeRunningApp(const ServiceClient &client, QString deviceId, QString appId)
{
    QJsonObject body{{QStringLiteral("type"), QString(enumName(DeviceCommandType::closeApp))},
                     {QStringLiteral("target"), appId}};
    co_await postCommand(client, std::move(deviceId), std::move(body));
}

QCoro::Task<> putDevicePolicy(SignedInSession &session, QString deviceId, DevicePolicy policy)
{
    FamilyStore &state = session.store();
    if (const ChildDevice *held = findDevice(state, deviceId)) {
        ChildDevice changed = *held;
        changed.policy = policy;
        state.upsertDevice(changed);
    }
    const QString path = QStringLiteral("/v1/devices/") + deviceId + QStringLiteral("/policy");
    const QJsonValue body(devicePolicyToJson(policy));
    co_await session.client().serviceCall(QStringLiteral("PUT"), path, body);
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
    const QString process = app.process.toLower();
    const bool known = std::any_of(next.apps.customApps.cbegin(), next.apps.customApps.cend(),
                                   [&](const CustomApp &c) { return c.id == app.id; });
    if (app.id == process && !known) {
        CustomApp custom;
        custom.id = app.id;
        custom.name = app.name;
        custom.isGame = false;
        custom.isUnfilteredBrowser = false;
        if (process.endsWith(QLatin1String(".app")))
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

QCoro::Task<> setLockedNowForAll(SignedInSession &session, QStringList deviceIds, bool locked)
{
    FamilyStore &state = session.store();
    std::vector<QCoro::Task<>> stores;
    for (const QString &id : deviceIds) {
        const ChildDevice *held = findDevice(state, id);
        if (!held)
            continue;
        DevicePolicy next = lockTogglePolicy(held->policy, !locked);
        stores.push_back(putDevicePolicy(session, id, std::move(next)));
    }
    // Started above; each failure reaches the caller once all have ended.
    std::exception_ptr failure;
    for (QCoro::Task<> &task : stores) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
