#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// An app or process on a child device.
struct ProcessEntry {
    QString id;
    QString name;
    QString process;

    static ProcessEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const ProcessEntry &) const = default;
};
using InstalledApp = ProcessEntry;

// A period in which the device's agent did not report.
struct AgentGap {
    QDateTime from;
    QDateTime to;

    static AgentGap fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const AgentGap &) const = default;
};

// State of the system protections of an iPhone or iPad.
struct IosProtection {
    bool screenTime = false;
    std::optional<QString> auth;
    bool removalBlocked = false;
    bool passcodeDone = false;

    static IosProtection fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const IosProtection &) const = default;
};

// An app group reported by an iPhone or iPad.
struct IosGroup {
    QString id;
    QString name;

    QJsonObject toJson() const;
    bool operator==(const IosGroup &) const = default;
};

// One day of usage reported by an iPhone or iPad.
struct IosUsageDay {
    QString day;
    std::optional<int> total;
    QMap<QString, int> groups;

    static IosUsageDay fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const IosUsageDay &) const = default;
};
using IosUsage = IosUsageDay;

// The child-program update asked for from the parent side.
struct UpdateRequestState {
    QString state;
    std::optional<QString> req;
    std::optional<QString> version;
    std::optional<QString> err;
    std::optional<QDateTime> at;

    static UpdateRequestState fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const UpdateRequestState &) const = default;
};

// An installation that the install block stopped.
struct BlockedInstall {
    QString name;
    std::optional<QString> id;
    std::optional<QDateTime> at;

    static BlockedInstall fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const BlockedInstall &) const = default;
};

// What a child device last reported: online and lock state, today's use,
// apps, versions, warnings, permissions, hardware and iOS protections.
struct DeviceStatus {
    std::optional<QDateTime> lastSeen;
    bool locked = false;
    std::optional<QString> lockReason;
    std::optional<int> remainingMin;
    std::optional<QString> agentVersion;
    std::optional<QString> appVersion;
    std::optional<QString> appSource;
    std::optional<QString> lastCommandId;
    std::optional<QDateTime> pausedUntil;
    std::optional<int> todayMin;
    QMap<QString, int> todayTopApps;
    QList<ProcessEntry> runningApps;
    std::optional<QDateTime> uiClosedAt;
    QStringList warnings;
    QList<ProcessEntry> installedApps;
    std::optional<QString> installedSig;
    std::optional<bool> inUse;
    std::optional<AgentGap> agentGap;
    QStringList features;
    std::optional<QString> power;
    std::optional<QString> error;
    std::optional<QString> model;
    std::optional<QDateTime> lastAutoOffAt;
    QMap<QString, bool> hardware;
    std::optional<IosProtection> iosProtection;
    QList<IosGroup> iosGroups;
    std::optional<IosUsageDay> iosUsage;
    std::optional<int> iosAllAppsUsage;
    std::optional<bool> connected;
    std::optional<QString> shotsState;
    std::optional<UpdateRequestState> updateRequest;
    QList<BlockedInstall> installBlocked;
    std::optional<QString> deviceModel;
    std::optional<QString> osVersion;
    std::optional<QString> formFactor;
    QMap<QString, bool> permissions;

    // Throws RecordTypeError for members of the wrong JSON type.
    static DeviceStatus fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const DeviceStatus &) const = default;
};

// A missing or non-object value gives the empty status.
DeviceStatus parseDeviceStatus(const QJsonValue &json);
QJsonObject deviceStatusToJson(const DeviceStatus &status);
QJsonObject processEntryToJson(const ProcessEntry &entry);
