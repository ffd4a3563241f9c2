#include "app/service/api/group_api.h"

#include "app/service/api/route_call.h"

QCoro::Task<QList<FamilyGroup>> GroupApi::groups(std::optional<QString> familyId) const
{
    constexpr ServiceRoute route = ServiceRoute::groups;
    std::optional<ServiceQuery> query;
    if (familyId)
        query = ServiceQuery{{QString::fromLatin1("family"), *familyId}};
    const auto reply = co_await callRoute(mClient, route, QString(), std::nullopt, query);
    const QJsonObject o = replyObject(reply, route);
    co_return readReply(route, [&] { return parseFamilyGroups(o, familyId); });
}
