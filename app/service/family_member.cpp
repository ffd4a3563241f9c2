#include "app/service/family_member.h"

#include "app/service/record_json.h"
#include "app/service/string_set.h"

#include <QJsonArray>

using namespace recordjson;

namespace {

template <typename Record, typename Parse>
QList<Record> objectList(const QJsonValue &value, Key key, bool required, Parse parse)
{
    if (required && !value.isArray())
        throwType(key, "a list");
    QList<Record> out;
    for (const QJsonValue &item : listOrEmpty(value, key)) {
        if (!item.isObject())
            throwType(key, "a list of objects");
        out.append(parse(item.toObject()));
    }
    return out;
}

} // namespace

FamilyMember FamilyMember::fromJson(const QJsonObject &json)
{
    FamilyMember m;
    m.uid = requiredText(json, Key("uid"));
    m.email = optText(json, Key("email"));
    m.name = optText(json, Key("name"));
    const QJsonValue role = json.value(Key("role"));
    m.role = role == QLatin1String("view") ? MemberRole::view
        : role == QLatin1String("full")    ? MemberRole::full
                                           : MemberRole::owner;
    m.me = isTrue(json, Key("me"));
    m.scope = parseAccessScope(json.value(Key("scope")));
    m.perms = parseStringSet(json.value(Key("perms")));
    return m;
}

FamilyMember parseFamilyMember(const QJsonObject &json)
{
    return FamilyMember::fromJson(json);
}

std::optional<QString> memberDisplayName(const FamilyMember &member)
{
    if (member.name && !member.name->isEmpty())
        return member.name;
    return member.email;
}

FamilyMembersReply parseFamilyMembersReply(const QJsonObject &json)
{
    FamilyMembersReply reply;
    reply.members = objectList<FamilyMember>(json.value(Key("members")), Key("members"), true, parseFamilyMember);
    reply.pending = objectList<FamilyInvitation>(json.value(Key("pending")), Key("pending"), false, parseFamilyInvitation);
    reply.shared = objectList<FamilyMembership>(json.value(Key("shared")), Key("shared"), false, parseFamilyMembership);
    return reply;
}

QJsonObject inviteRequestToJson(const InviteRequest &request)
{
    QJsonObject body;
    body.insert(QLatin1String("role"), request.role == MemberRole::view ? QLatin1String("view") : QLatin1String("full"));
    if (request.email)
        body.insert(QLatin1String("email"), *request.email);
    if (request.name && !request.name->trimmed().isEmpty())
        body.insert(QLatin1String("name"), request.name->trimmed());
    if (request.scope)
        body.insert(QLatin1String("scope"), accessScopeToJson(*request.scope));
    if (request.perms)
        body.insert(QLatin1String("perms"), QJsonArray::fromStringList(*request.perms));
    return body;
}

InviteReply parseInviteReply(const QJsonObject &json)
{
    InviteReply reply;
    reply.code = requiredText(json, Key("code"));
    const auto expires = optTime(json, Key("expiresAt"));
    if (!expires)
        throwMissing(Key("expiresAt"));
    reply.expiresAt = *expires;
    reply.hasAccount = isTrue(json, Key("hasAccount"));
    return reply;
}
