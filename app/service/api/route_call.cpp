/*
 * Turns a route into a client call and checks the shape of what comes back.
 */
#include "app/service/api/route_call.h"

QCoro::Task<std::optional<QJsonValue>> callRoute(ServiceClient client, ServiceRoute route, QString id,
                                                 std::optional<QJsonValue> body, std::optional<ServiceQuery> query)
{
    // routePath gets no call id here, so this fits routes without "{callId}"; in the others that
    // segment would come out empty.
    std::optional<QJsonValue> reply =
        co_await client.serviceCall(routeMethod(route), routePath(route, id), std::move(body), std::move(query));
    co_return reply;
}

QCoro::Task<std::optional<FlatJson>> callRouteFlat(ServiceClient client, ServiceRoute route, QString id)
{
    std::optional<FlatJson> reply = co_await client.serviceCallFlat(routeMethod(route), routePath(route, id));
    co_return reply;
}

QJsonObject replyObject(const std::optional<QJsonValue> &reply, ServiceRoute route)
{
    // An absent reply and a JSON null fail alike.
    if (!reply || !reply->isObject())
        throw ServiceFailure::badReply(routePath(route) + QString::fromLatin1(": the reply is not an object"));
    return reply->toObject();
}

QString replyText(const QJsonObject &reply, const char *member, ServiceRoute route)
{
    // A missing member reads as undefined, so it fails the same test as a null or a number; an
    // empty text passes.
    const QJsonValue value = reply.value(QLatin1String(member));
    if (!value.isString())
        throw ServiceFailure::badReply(routePath(route) + QString::fromLatin1(": \"%1\" is not a text").arg(QLatin1String(member)));
    return value.toString();
}
