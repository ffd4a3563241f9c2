#include "app/service/family_membership.h"

#include "app/service/record_json.h"
#include "app/service/string_set.h"

using namespace recordjson;
using L1 = QLatin1StringView;

FamilyMembership FamilyMembership::fromJson(const QJsonObject &json)
{
    FamilyMembership m;
    m.familyId = requiredText(json, L1("familyId"));
    m.permissions = parseStringSet(json.value(L1("perms")));
    m.role = accessLevelFromJson(json.value(L1("role")));
    m.ownerEmail = optText(json, L1("ownerEmail"));
    m.ownerName = optText(json, L1("ownerName"));
    return m;
}

FamilyMembership parseFamilyMembership(const QJsonObject &json)
{
    return FamilyMembership::fromJson(json);
}

QString accountDisplayLabel(const std::optional<QString> &name, const std::optional<QString> &email)
{
    if (name && !name->isEmpty())
        return *name;
    return email.value_or(QString());
}

QString accountDisplayLabel(const FamilyMembership &membership)
{
    return accountDisplayLabel(membership.ownerName, membership.ownerEmail);
}
