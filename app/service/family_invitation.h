#pragma once

#include "app/service/access_scope.h"
#include "app/service/member_role.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// An invitation to co-manage a family, received or pending.
struct FamilyInvitation {
    QString id;
    MemberRole role = MemberRole::full; // view or full
    std::optional<QString> email;       // the invited address
    std::optional<QString> name;        // the invited person
    std::optional<QString> fromEmail;   // the inviting parent
    std::optional<QString> fromName;
    std::optional<AccessScope> scope;
    bool partial = false; // covers only part of the family

    // "id" is required; throws RecordTypeError.
    static FamilyInvitation fromJson(const QJsonObject &json);
    bool operator==(const FamilyInvitation &) const = default;
};

FamilyInvitation parseFamilyInvitation(const QJsonObject &json);
