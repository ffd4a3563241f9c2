#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One message of the chat between the parents and a child device.
struct DeviceChatMessage {
    qint64 id = 0;
    QString deviceId;
    bool fromChild = false;
    std::optional<QString> by; // the sender's name
    QString text;
    QDateTime at; // local time; now when missing or unreadable

    // "id" (a number) is required; throws RecordTypeError.
    static DeviceChatMessage fromJson(const QJsonObject &json);
    bool operator==(const DeviceChatMessage &) const = default;
};

DeviceChatMessage parseDeviceChatMessage(const QJsonObject &json);
