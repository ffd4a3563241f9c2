#pragma once

#include "app/service/chat_message.h"
#include "app/service/record_error.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct GroupParent {
    QString uid;
    QString name;
    bool operator==(const GroupParent &) const = default;
};

struct GroupChild {
    QString childName;
    QStringList deviceIds;
    bool operator==(const GroupChild &) const = default;
};

// A new device of a child that could be added to the group.
struct GroupPendingDevice {
    QString deviceId;
    QString deviceName;
    QString childName;
    bool operator==(const GroupPendingDevice &) const = default;
};

// One chat group of a family, as the group list reads it.
struct FamilyGroup {
    QString id;
    std::optional<QString> familyId; // none for the own family's groups
    QString name;
    QList<GroupParent> parents;
    QList<GroupChild> children;
    QList<GroupPendingDevice> pending;
    bool joined = true;
    bool canEdit = false;
    std::optional<ChatMessage> last;
    bool operator==(const FamilyGroup &) const = default;
};

// Who may be put into a group of the own family.
struct GroupCandidateDevice {
    QString id;
    QString name;
    QString childName;
    QString platform; // "windows", "macos", "ios", "android", ...
    bool operator==(const GroupCandidateDevice &) const = default;
};
struct GroupCandidates {
    QList<GroupParent> parents;
    QList<GroupCandidateDevice> devices;
    bool operator==(const GroupCandidates &) const = default;
};

// The whole reply of GET /v1/groups for one family.
struct FamilyGroupList {
    bool canEdit = false;
    std::optional<QString> me;
    QList<FamilyGroup> groups;
    GroupCandidates candidates;
    bool operator==(const FamilyGroupList &) const = default;
};

// A group list with an entry that lacks a required text id.
class MalformedGroupsError : public RecordTypeError {
public:
    explicit MalformedGroupsError(const char *what) : RecordTypeError(QString::fromUtf8(what)) {}
};

// Throws MalformedGroupsError.
FamilyGroup parseFamilyGroup(const QJsonObject &json, bool canEdit, const std::optional<QString> &familyId);
// The reply of GET /v1/groups: "canEdit" once (only exactly true counts),
// then each of "groups" in order ("groups" absent or null: none). A member
// of the wrong type or an element that is not an object fails the read
// (RecordTypeError).
QList<FamilyGroup> parseFamilyGroups(const QJsonObject &reply, const std::optional<QString> &familyId);
// The same with "me" and "candidates".
FamilyGroupList parseFamilyGroupList(const QJsonObject &reply, const std::optional<QString> &familyId);

// The parents' names, then the children's.
QStringList groupMemberNames(const FamilyGroup &group);
// Joined, or one of its parents is `me`.
bool isGroupMember(const FamilyGroup &group, const std::optional<QString> &me);
