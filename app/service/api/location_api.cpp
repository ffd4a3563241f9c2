#include "app/service/api/location_api.h"

#include "app/service/api/route_call.h"
#include "app/service/location_history.h"
#include "app/service/record_json.h"

#include <QJsonArray>

QCoro::Task<LocateReply> LocationApi::locate(QString deviceId) const
{
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceLocate, deviceId);
    const QJsonObject object = reply ? reply->toObject() : QJsonObject();
    LocateReply result;
    result.online = object.value(QLatin1String("online")) == QJsonValue(true);
    const QJsonValue at = object.value(QLatin1String("requestedAt"));
    const QDateTime parsed = at.isString() ? recordjson::parseIsoTime(at.toString()) : QDateTime();
    result.requestedAt = parsed.isValid() ? parsed.toLocalTime() : QDateTime::currentDateTime();
    co_return result;
}

QCoro::Task<QList<LocationFix>> LocationApi::history(QString deviceId, QDateTime from, QDateTime to) const
{
    constexpr ServiceRoute route = ServiceRoute::deviceLocations;
    const ServiceQuery query{{QStringLiteral("from"), recordjson::timeToText(from)},
                             {QStringLiteral("to"), recordjson::timeToText(to)}};
    const auto reply = co_await callRoute(mClient, route, deviceId, std::nullopt, query);
    if (!reply || !reply->isArray())
        throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": the reply is not a list"));
    const QList<LocationFix> fixes = readReply(route, [&] {
        QList<LocationFix> list;
        for (const QJsonValue &item : reply->toArray()) {
            if (!item.isObject())
                throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": an entry is not an object"));
            list.append(LocationFix::fromJson(item.toObject()));
        }
        return list;
    });
    co_return compactLocationHistory(fixes);
}
