#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One message of a family group chat.
struct ChatMessage {
    QString id;
    QString groupId;
    bool fromChild = false;
    std::optional<QString> uid;      // the parent who wrote it
    std::optional<QString> deviceId; // the child's device that wrote it
    QString by;                      // shown sender name
    QString text;
    QDateTime at;

    bool operator==(const ChatMessage &) const = default;
};

// Lenient: missing members read as empty; "at" as now when unreadable.
ChatMessage parseChatMessage(const QJsonObject &json);
