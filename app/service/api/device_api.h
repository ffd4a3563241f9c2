#pragma once

#include "app/service/device_command_type.h"
#include "app/service/service_client.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The one-time code that removes the child program ("uninstall-code").
struct UninstallCode {
    QString code;
    QDateTime validUntil;
    bool operator==(const UninstallCode &) const = default;
};

// The service's answer to a child-program update request.
struct DeviceUpdateReply {
    bool online = true; // false only when the service said so
    std::optional<QString> requestedAt;
    bool operator==(const DeviceUpdateReply &) const = default;
};

// The child devices of the family and the commands sent to them. Every
// method fails with ServiceFailure; a reply of the wrong shape is badReply.
class DeviceApi {
public:
    explicit DeviceApi(ServiceClient client) : mClient(std::move(client)) {}

    // POST command {"type", "target" when given}; the reply is not read.
    QCoro::Task<> sendCommand(QString deviceId, DeviceCommandType type, std::optional<QString> target = std::nullopt) const;
    // POST command {"type": "askPermission", "target": permission}.
    QCoro::Task<> askPermission(QString deviceId, QString permission) const;
    // POST name {"name"}: the name the service stored ("device"."name",
    // else the name sent).
    QCoro::Task<QString> rename(QString deviceId, QString name) const;
    // POST child-name {"name"} on one of the child's devices: the new child
    // name of each device the service changed ("devices": id -> childName).
    QCoro::Task<QHash<QString, QString>> renameChild(QString deviceId, QString name) const;
    // POST move {"childName"}: the child the device now belongs to
    // ("device"."childName", else the name sent).
    QCoro::Task<QString> move(QString deviceId, QString childName) const;
    // DELETE the device.
    QCoro::Task<> remove(QString deviceId) const;
    // POST replace: the one-time switch code ("code").
    QCoro::Task<QString> switchCode(QString deviceId) const;
    // POST uninstall-code: "code" and "validUntil" (local time).
    QCoro::Task<UninstallCode> uninstallCode(QString deviceId) const;
    // POST update.
    QCoro::Task<DeviceUpdateReply> requestUpdate(QString deviceId) const;
    // POST ring: whether the service reached the device at once ("online").
    QCoro::Task<bool> ring(QString deviceId) const;
    // POST peek; the reply is not read.
    QCoro::Task<> peek(QString deviceId) const;

private:
    ServiceClient mClient;
};
