#pragma once

#include "app/service/access_scope.h"
#include "app/service/family_invitation.h"
#include "app/service/family_membership.h"
#include "app/service/member_role.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <set>

// One parent of the family as the members list gives it.
struct FamilyMember {
    QString uid;
    std::optional<QString> email;
    std::optional<QString> name;
    MemberRole role = MemberRole::owner; // "view", "full"; anything else is the owner
    bool me = false;                     // the signed-in parent
    std::optional<AccessScope> scope;    // none: the whole family
    std::optional<std::set<QString>> perms; // none: every feature

    // "uid" is required; throws RecordTypeError.
    static FamilyMember fromJson(const QJsonObject &json);
    bool operator==(const FamilyMember &) const = default;
};

FamilyMember parseFamilyMember(const QJsonObject &json);
// The name when set and not empty, else the e-mail (which may be none).
std::optional<QString> memberDisplayName(const FamilyMember &member);

// GET /v1/family/members: "members" (required), "pending" and "shared".
struct FamilyMembersReply {
    QList<FamilyMember> members;
    QList<FamilyInvitation> pending;
    QList<FamilyMembership> shared;
    bool operator==(const FamilyMembersReply &) const = default;
};
FamilyMembersReply parseFamilyMembersReply(const QJsonObject &json);

// What the invite sheet closes with; none fields are left out of the body.
struct InviteRequest {
    std::optional<QString> email;
    std::optional<QString> name;
    std::optional<QStringList> perms; // in the feature chooser's order
    MemberRole role = MemberRole::full; // full or view
    std::optional<AccessScope> scope;
    bool operator==(const InviteRequest &) const = default;
};
QJsonObject inviteRequestToJson(const InviteRequest &request);

// The reply of POST /v1/family/invites. "code" and a valid "expiresAt" are
// required.
struct InviteReply {
    QString code;
    QDateTime expiresAt;
    bool hasAccount = false;
    bool operator==(const InviteReply &) const = default;
};
InviteReply parseInviteReply(const QJsonObject &json);
