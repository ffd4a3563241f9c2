#pragma once

#include "app/service/member_role.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <set>

// A family that another parent owns and shares with the signed-in user.
struct FamilyMembership {
    QString familyId;
    std::optional<std::set<QString>> permissions; // none: every feature
    MemberRole role = MemberRole::full;           // view or full
    std::optional<QString> ownerEmail;
    std::optional<QString> ownerName;

    // "familyId" is required; throws RecordTypeError.
    static FamilyMembership fromJson(const QJsonObject &json);
    bool operator==(const FamilyMembership &) const = default;
};

FamilyMembership parseFamilyMembership(const QJsonObject &json);

// The name when it is set and not empty, else the e-mail, else "".
QString accountDisplayLabel(const std::optional<QString> &name, const std::optional<QString> &email);
QString accountDisplayLabel(const FamilyMembership &membership);
