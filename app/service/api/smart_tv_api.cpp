/*
 * Lists the linked TVs, starts the account link and registers a TV as a child device. Each call
 * first requires the reply to be an object and then reads its one member, with record parsing
 * wrapped so that its errors become badReply.
 */
#include "app/service/api/smart_tv_api.h"

#include "app/service/api/route_call.h"
#include "app/service/record_json.h"

QCoro::Task<QList<TvRecord>> SmartTvApi::linkedTvs() const
{
    constexpr ServiceRoute route = ServiceRoute::tvList;
    const auto reply = co_await callRoute(mClient, route);
    const QJsonObject o = replyObject(reply, route);
    // The reader runs at once and not as a coroutine, so capturing the local object by reference
    // holds.
    co_return readReply(route, [&] {
        QList<TvRecord> tvs;
        for (const QJsonValue &item : recordjson::listOrEmpty(o, recordjson::Key("tvs"))) {
            // A list of an object, a null and a number yields one TV; an object that fromJson
            // rejects fails the whole list instead.
            if (item.isObject())
                tvs.append(TvRecord::fromJson(item.toObject()));
        }
        return tvs;
    });
}

QCoro::Task<QString> SmartTvApi::startLink() const
{
    constexpr ServiceRoute route = ServiceRoute::tvStart;
    const auto reply = co_await callRoute(mClient, route);
    co_return replyText(replyObject(reply, route), "url", route);
}

QCoro::Task<ChildDevice> SmartTvApi::link(TvLinkRequest request) const
{
    constexpr ServiceRoute route = ServiceRoute::tvLink;
    // The service's member names differ from the struct's: tvId travels as "stId" and timeZone as
    // "tz".
    const QJsonObject body{{QString::fromLatin1("stId"), request.tvId},
                           {QString::fromLatin1("childName"), request.childName},
                           {QString::fromLatin1("name"), request.name},
                           {QString::fromLatin1("tz"), request.timeZone},
                           {QString::fromLatin1("policy"), request.policy.toJson()}};
    const auto reply = co_await callRoute(mClient, route, QString(), body);
    const QJsonValue device = replyObject(reply, route).value(QLatin1String("device"));
    // A missing "device" reads as undefined and fails here, before fromJson sees it.
    if (!device.isObject())
        throw ServiceFailure::badReply(routePath(route) + QString::fromLatin1(": the reply has no \"device\" object"));
    co_return readReply(route, [&] { return ChildDevice::fromJson(device.toObject()); });
}
