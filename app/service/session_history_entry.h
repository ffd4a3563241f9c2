#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One file moved during a live session.
struct SessionFileEntry {
    bool toChild = true; // false only for "dir" "toParent"
    QString name;
    qint64 size = 0;

    static SessionFileEntry fromJson(const QJsonObject &json);
    bool operator==(const SessionFileEntry &) const = default;
};

// One past live session of a device, as the service records it. Times are
// local. fromJson throws RecordError when a member breaks its type: the
// caller fails the whole load.
struct SessionHistoryEntry {
    QString id;
    std::optional<QString> who; // "parentName" unless null, else "parentEmail"
    QDateTime startedAt;
    std::optional<QDateTime> connectedAt;
    std::optional<QDateTime> endedAt;
    QString kind = QStringLiteral("control");
    QList<SessionFileEntry> files;

    static SessionHistoryEntry fromJson(const QJsonObject &json);
    bool operator==(const SessionHistoryEntry &) const = default;
};
