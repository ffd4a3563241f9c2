#pragma once

#include "app/service/device_command_type.h"
#include "app/service/device_platform.h"
#include "app/service/device_policy.h"
#include "app/service/device_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

class FlatJsonArray;
class FlatJsonObject;
class FlatJsonValue;

// The last command sent to a device, as the service reports it.
struct DeviceCommand {
    QString id;
    DeviceCommandType type = DeviceCommandType::signOut;
    QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    std::optional<QString> target;

    static DeviceCommand fromJson(const QJsonObject &json);
    static DeviceCommand fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const DeviceCommand &) const = default;
};

// One child's device as the family service describes it. Read from JSON
// only; the service never gets it back as a whole.
struct ChildDevice {
    QString id;
    QString name;
    QString childName;
    DevicePlatform platform = DevicePlatform::windows;
    DevicePolicy policy;
    DeviceStatus status;
    std::optional<DeviceCommand> command;
    std::optional<QString> familyId;
    bool viewOnly = false;
    std::optional<QString> sharedBy;

    // `id` is read by the caller (the device's key or its "id" member).
    // Throws RecordTypeError / RecordFormatError when a member cannot be read.
    static ChildDevice fromJson(const QString &id, const QJsonObject &json);
    static ChildDevice fromJson(const QString &id, const FlatJsonObject &json);
    // Takes the id from the required text member "id".
    static ChildDevice fromJson(const QJsonObject &json);
    static ChildDevice fromJson(const FlatJsonObject &json);
    bool operator==(const ChildDevice &) const = default;
};

// Changes for copyChildDeviceWith: a field left unset keeps its value.
// `sharedBy` is a producer of the new value, so that it can be set to none.
struct ChildDeviceChanges {
    std::optional<QString> name{};
    std::optional<QString> childName{};
    std::optional<DevicePolicy> policy{};
    std::optional<DeviceStatus> status{};
    std::optional<QString> familyId{};
    std::optional<bool> viewOnly{};
    std::function<std::optional<QString>()> sharedBy{};
};

ChildDevice parseChildDevice(const QString &id, const QJsonObject &json);
// `id`, `platform` and `command` are always kept.
ChildDevice copyChildDeviceWith(const ChildDevice &device, const ChildDeviceChanges &changes);
DeviceCommand parseDeviceCommand(const QJsonObject &json);
QJsonObject deviceCommandToJson(const DeviceCommand &command);
