#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// One message of a family group chat. Lists of them are ordered by id.
struct ChatMessage {
    qint64 id = 0;
    QString groupId;
    bool fromChild = false;     // "from" is exactly "child"
    std::optional<QString> uid; // the parent who wrote it
    QString by;                 // shown sender name
    QString text;
    QDateTime at; // local time; now when missing or unreadable

    bool operator==(const ChatMessage &) const = default;
};
Q_DECLARE_METATYPE(ChatMessage)

// "id" must be a number (made whole); the texts must be texts or null
// ("deviceId" too, which is not kept). Throws RecordTypeError.
ChatMessage parseChatMessage(const QJsonObject &json);
