#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <iterator>
#include <optional>

class FlatJsonArray;
class FlatJsonObject;
class FlatJsonValue;

// An app or process on a child device.
struct ProcessEntry {
    QString id;
    QString name;
    QString process;

    static ProcessEntry fromJson(const QJsonObject &json);
    static ProcessEntry fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const ProcessEntry &) const = default;
};
using InstalledApp = ProcessEntry;

// The apps or processes of a status list. A device reports dozens of them
// and a family reply carries them for every device, while a screen shows
// them for one device at most: the list keeps the parsed JSON items (checked
// when read), or for a list read from a FlatJson (which does not outlive
// the reply) the entries' texts in one string, and makes an entry only when
// one is asked for. It reads as a list of ProcessEntry values.
class ProcessList {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = ProcessEntry;
        using difference_type = qsizetype;
        using reference = ProcessEntry;
        struct pointer {
            ProcessEntry entry;
            const ProcessEntry *operator->() const { return &entry; }
        };

        const_iterator() = default;
        ProcessEntry operator*() const { return m_list->at(m_index); }
        pointer operator->() const { return pointer{**this}; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }

    private:
        friend class ProcessList;
        const_iterator(const ProcessList *list, qsizetype index) : m_list(list), m_index(index) {}
        const ProcessList *m_list = nullptr;
        qsizetype m_index = 0;
    };
    using value_type = ProcessEntry;
    using iterator = const_iterator;

    ProcessList() = default;
    ProcessList(std::initializer_list<ProcessEntry> entries);
    ProcessList(const QList<ProcessEntry> &entries);

    // The object items of a JSON list; other items are skipped. Throws
    // RecordTypeError when an item's "id", "name" or "process" is present
    // and not a text, as ProcessEntry::fromJson would.
    static ProcessList fromJson(const QJsonArray &list);
    static ProcessList fromJson(const FlatJsonArray &list);

    qsizetype size() const { return m_items.isEmpty() ? m_ends.size() / 3 : m_items.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    ProcessEntry at(qsizetype i) const;
    ProcessEntry operator[](qsizetype i) const { return at(i); }
    ProcessEntry first() const { return at(0); }
    ProcessEntry last() const { return at(size() - 1); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void append(const ProcessEntry &entry);
    QList<ProcessEntry> toList() const;
    operator QList<ProcessEntry>() const { return toList(); }
    // Each entry as ProcessEntry::toJson writes it.
    QJsonArray toJson() const;

    // Entry by entry: lists that read as the same entries are equal,
    // whatever else their JSON items hold.
    bool operator==(const ProcessList &other) const;

private:
    template <typename Array>
    static ProcessList read(const Array &list);

    QJsonArray m_items; // objects only, each checked; when empty, the texts below
    QString m_texts;        // each entry's id, name and process, one after another
    QList<qsizetype> m_ends; // where each of those texts ends in m_texts
};

// A period in which the device's agent did not report.
struct AgentGap {
    QDateTime from;
    QDateTime to;

    static AgentGap fromJson(const QJsonObject &json);
    static AgentGap fromJson(const FlatJsonObject &json);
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
    static IosProtection fromJson(const FlatJsonObject &json);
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
    static IosUsageDay fromJson(const FlatJsonObject &json);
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
    static UpdateRequestState fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const UpdateRequestState &) const = default;
};

// An installation that the install block stopped.
struct BlockedInstall {
    QString name;
    std::optional<QString> id;
    std::optional<QDateTime> at;

    static BlockedInstall fromJson(const QJsonObject &json);
    static BlockedInstall fromJson(const FlatJsonObject &json);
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
    ProcessList runningApps;
    std::optional<QDateTime> uiClosedAt;
    QStringList warnings;
    ProcessList installedApps;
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
    static DeviceStatus fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const DeviceStatus &) const = default;
};

// A missing or non-object value gives the empty status.
DeviceStatus parseDeviceStatus(const QJsonValue &json);
DeviceStatus parseDeviceStatus(const FlatJsonValue &json);
QJsonObject deviceStatusToJson(const DeviceStatus &status);
QJsonObject processEntryToJson(const ProcessEntry &entry);
