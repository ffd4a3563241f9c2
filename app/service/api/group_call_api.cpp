#include "app/service/api/group_call_api.h"

#include "app/service/api/chat_api.h"
#include "app/service/api/route_call.h"
#include "app/service/service_url.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

GroupCallEntry entryOf(const std::optional<QJsonValue> &reply, ServiceRoute route)
{
    const QJsonObject o = replyObject(reply, route);
    GroupCallEntry entry;
    // Any value is taken as text: the socket only carries it back.
    const QJsonValue token = o.value(QLatin1String("token"));
    entry.token = token.isString() ? token.toString() : token.toVariant().toString();
    const QJsonValue ice = o.value(QLatin1String("ice"));
    if (ice.isArray())
        entry.ice = ice.toArray().toVariantList();
    else if (!ice.isUndefined() && !ice.isNull())
        throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": \"ice\" is not a list"));
    for (const char *key : {"callId", "peer"}) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isString())
            throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": \"%1\" is not a text").arg(QLatin1String(key)));
    }
    entry.joined = o.value(QLatin1String("joined")) == QJsonValue(true);
    return entry;
}

QCoro::Task<std::optional<QJsonValue>> callOfGroup(ServiceClient client, ServiceRoute route, QString groupId,
                                                   QString callId, std::optional<QJsonValue> body,
                                                   std::optional<QString> family)
{
    std::optional<QJsonValue> reply = co_await client.serviceCall(routeMethod(route), routePath(route, groupId, callId),
                                                                  std::move(body), familyQuery(family));
    co_return reply;
}

} // namespace

QCoro::Task<GroupCallEntry> GroupCallApi::start(QString groupId, bool video, std::optional<QString> family) const
{
    constexpr ServiceRoute route = ServiceRoute::groupCallStart;
    const QJsonObject body{{QLatin1String("video"), video}};
    const auto reply = co_await callOfGroup(mClient, route, std::move(groupId), QString(), QJsonValue(body), std::move(family));
    co_return entryOf(reply, route);
}

QCoro::Task<GroupCallEntry> GroupCallApi::join(QString groupId, QString callId, std::optional<QString> family) const
{
    constexpr ServiceRoute route = ServiceRoute::groupCallJoin;
    const auto reply = co_await callOfGroup(mClient, route, std::move(groupId), std::move(callId), std::nullopt, std::move(family));
    co_return entryOf(reply, route);
}

QCoro::Task<> GroupCallApi::decline(QString groupId, QString callId, std::optional<QString> family) const
{
    co_await callOfGroup(mClient, ServiceRoute::groupCallDecline, std::move(groupId), std::move(callId), std::nullopt,
                         std::move(family));
}

QUrl groupCallSocketUrl(const QString &token)
{
    QUrl url = serviceUri(QStringLiteral("/v1/gcall/ws"), ServiceQuery{{QStringLiteral("token"), token}});
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    return url;
}
