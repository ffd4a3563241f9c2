#include "app/service/family_invitation.h"

#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

FamilyInvitation FamilyInvitation::fromJson(const QJsonObject &json)
{
    FamilyInvitation i;
    i.id = requiredText(json, L1("id"));
    i.role = accessLevelFromJson(json.value(L1("role")));
    i.email = optText(json, L1("email"));
    i.name = optText(json, L1("name"));
    i.fromEmail = optText(json, L1("fromEmail"));
    i.fromName = optText(json, L1("fromName"));
    i.scope = parseAccessScope(json.value(L1("scope")));
    i.partial = isTrue(json, L1("partial"));
    return i;
}

FamilyInvitation parseFamilyInvitation(const QJsonObject &json)
{
    return FamilyInvitation::fromJson(json);
}
