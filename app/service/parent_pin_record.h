#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The parent PIN as it travels to and from the service.
struct ParentPinRecord {
    QString hash;
    QString salt;
    QDateTime at;

    // The reply of GET "/v1/me/pin": none when its "pin" member is not an
    // object. Throws RecordTypeError when the reply is not an object, when
    // "hash" or "salt" is not a text, or when "at" is present but not a text.
    // A missing or unreadable "at" reads as the epoch.
    static std::optional<ParentPinRecord> fromReply(const QJsonValue &reply);
    // {"hash", "salt", "at"}: three texts, "at" in UTC ending in "Z".
    QJsonObject toJson() const;

    bool operator==(const ParentPinRecord &) const = default;
};
