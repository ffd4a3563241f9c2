#include "app/service/api/family_api.h"

#include "app/service/api/route_call.h"
#include "app/service/record_json.h"

#include <QJsonArray>

namespace {

QCoro::Task<> putMember(ServiceClient client, QString uid, QString field, QJsonValue value)
{
    QJsonObject body;
    body.insert(field, value);
    co_await callRoute(std::move(client), ServiceRoute::familyMember, uid, body);
}

} // namespace

QCoro::Task<> FamilyApi::setMemberName(QString uid, QString name) const
{
    return putMember(mClient, std::move(uid), QString::fromLatin1("name"), name);
}

QCoro::Task<> FamilyApi::setMemberPermissions(QString uid, std::optional<QStringList> featureKeys) const
{
    const QJsonValue perms = featureKeys ? QJsonValue(QJsonArray::fromStringList(*featureKeys)) : QJsonValue(QJsonValue::Null);
    return putMember(mClient, std::move(uid), QString::fromLatin1("perms"), perms);
}

QCoro::Task<> FamilyApi::setMemberScope(QString uid, std::optional<AccessScope> scope) const
{
    const QJsonValue value = scope ? QJsonValue(accessScopeToJson(*scope)) : QJsonValue(QJsonValue::Null);
    return putMember(mClient, std::move(uid), QString::fromLatin1("scope"), value);
}

QCoro::Task<> FamilyApi::join(QString code) const
{
    QJsonObject body;
    body.insert(QLatin1String("code"), code);
    co_await callRoute(mClient, ServiceRoute::familyJoin, QString(), body);
}

QCoro::Task<QList<FamilyInvitation>> FamilyApi::invitations() const
{
    constexpr ServiceRoute route = ServiceRoute::familyInvitations;
    const auto reply = co_await callRoute(mClient, route);
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] {
        QList<FamilyInvitation> list;
        const recordjson::Key key("invitations");
        for (const QJsonValue &item : recordjson::listOrEmpty(o, key)) {
            if (!item.isObject())
                recordjson::throwType(key, "a list of objects");
            list.append(FamilyInvitation::fromJson(item.toObject()));
        }
        return list;
    });
}

QCoro::Task<> FamilyApi::answerInvitation(QString invitationId, bool accept) const
{
    co_await callRoute(mClient, accept ? ServiceRoute::invitationAccept : ServiceRoute::invitationDecline, invitationId);
}

QCoro::Task<FamilyMembersReply> FamilyApi::members() const
{
    constexpr ServiceRoute route = ServiceRoute::familyMembers;
    const auto reply = co_await callRoute(mClient, route);
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] { return parseFamilyMembersReply(o); });
}

QCoro::Task<> FamilyApi::removeMember(QString uid) const
{
    co_await callRoute(mClient, ServiceRoute::familyMemberRemove, uid);
}

QCoro::Task<> FamilyApi::setMemberRole(QString uid, MemberRole role) const
{
    return putMember(mClient, std::move(uid), QString::fromLatin1("role"),
                     role == MemberRole::view ? QStringLiteral("view") : QStringLiteral("full"));
}

QCoro::Task<InviteReply> FamilyApi::invite(InviteRequest request) const
{
    constexpr ServiceRoute route = ServiceRoute::familyInvite;
    std::optional<QJsonValue> body = inviteRequestToJson(request);
    const auto reply = co_await callRoute(mClient, route, QString(), std::move(body));
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] { return parseInviteReply(o); });
}

QCoro::Task<> FamilyApi::cancelInvite(QString invitationId) const
{
    co_await callRoute(mClient, ServiceRoute::familyInviteCancel, invitationId);
}

QCoro::Task<> FamilyApi::leaveShared(QString familyId) const
{
    co_await callRoute(mClient, ServiceRoute::familySharedLeave, familyId);
}
