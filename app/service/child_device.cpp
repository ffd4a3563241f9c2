#include "app/service/child_device.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

// Each reader is one body for QJsonObject and FlatJsonObject.
template <typename Object>
DeviceCommand readCommand(const Object &json)
{
    DeviceCommand c;
    c.id = textOr(json, L1("id"));
    c.type = enumByName(json.value(L1("type")), defaultDeviceCommandType);
    if (auto at = optTime(json, L1("createdAt")))
        c.createdAt = std::move(*at);
    c.target = optText(json, L1("target"));
    return c;
}

template <typename Object>
ChildDevice readDevice(const QString &id, const Object &j)
{
    ChildDevice d;
    d.id = id;
    d.name = textOr(j, L1("name"));
    d.childName = textOr(j, L1("childName"));
    d.platform = enumByName(j.value(L1("platform")), defaultDevicePlatform);
    d.policy = parseDevicePolicy(j.value(L1("policy")));
    d.status = parseDeviceStatus(j.value(L1("status")));
    if (const auto command = j.value(L1("command")); command.isObject())
        d.command = DeviceCommand::fromJson(command.toObject());
    d.familyId = optText(j, L1("familyId"));
    const auto access = j.value(L1("access"));
    d.viewOnly = access.isString() && access.toString() == L1("view");
    d.sharedBy = optText(j, L1("sharedBy"));
    return d;
}

} // namespace

DeviceCommand DeviceCommand::fromJson(const QJsonObject &json)
{
    return readCommand(json);
}

DeviceCommand DeviceCommand::fromJson(const FlatJsonObject &json)
{
    return readCommand(json);
}

QJsonObject DeviceCommand::toJson() const
{
    QJsonObject o{{L1("id"), id}, {L1("type"), enumName(type)}, {L1("createdAt"), timeToText(createdAt)}};
    putText(o, L1("target"), target);
    return o;
}

ChildDevice ChildDevice::fromJson(const QString &id, const QJsonObject &json)
{
    return readDevice(id, json);
}

ChildDevice ChildDevice::fromJson(const QString &id, const FlatJsonObject &json)
{
    return readDevice(id, json);
}

ChildDevice ChildDevice::fromJson(const QJsonObject &json)
{
    return readDevice(requiredText(json, L1("id")), json);
}

ChildDevice ChildDevice::fromJson(const FlatJsonObject &json)
{
    return readDevice(requiredText(json, L1("id")), json);
}

ChildDevice parseChildDevice(const QString &id, const QJsonObject &json)
{
    return ChildDevice::fromJson(id, json);
}

ChildDevice copyChildDeviceWith(const ChildDevice &device, const ChildDeviceChanges &c)
{
    ChildDevice d = device;
    applyChange(d.name, c.name);
    applyChange(d.childName, c.childName);
    applyChange(d.policy, c.policy);
    applyChange(d.status, c.status);
    if (c.familyId)
        d.familyId = *c.familyId;
    applyChange(d.viewOnly, c.viewOnly);
    applyChange(d.sharedBy, c.sharedBy);
    return d;
}

DeviceCommand parseDeviceCommand(const QJsonObject &json)
{
    return DeviceCommand::fromJson(json);
}

QJsonObject deviceCommandToJson(const DeviceCommand &command)
{
    return command.toJson();
}
