#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

class FlatJsonObject;

// A request from the child, such as more time ("time") or internet time
// ("internet"). The wire keys use underscores ("device_id", "created_at").
struct ChildRequest {
    QString kind = QStringLiteral("time");
    QString id;
    QString deviceId;
    int minutes = 0;
    QString message;
    QDateTime createdAt; // now when missing or unreadable

    // "id", "device_id" and "minutes" are required; throws RecordTypeError.
    static ChildRequest fromJson(const QJsonObject &json);
    static ChildRequest fromJson(const FlatJsonObject &json);
    bool operator==(const ChildRequest &) const = default;
};

ChildRequest parseChildRequest(const QJsonObject &json);
// The same reader under the name the call screens use for time requests.
inline ChildRequest parseExtraTimeRequest(const QJsonObject &json) { return parseChildRequest(json); }
