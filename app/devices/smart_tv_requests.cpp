#include "app/devices/smart_tv_requests.h"

#include "app/devices/device_path.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/record_json.h"
#include "app/service/reply_format_error.h"
#include "app/service/service_client.h"

#include <QDateTime>
#include <QJsonArray>

using namespace recordjson;

namespace {

QJsonObject replyObject(const std::optional<QJsonValue> &reply, const char *what)
{
    if (!reply || !reply->isObject())
        throw ReplyFormatError(QString::fromLatin1(what) + QString::fromLatin1(" reply is not an object"));
    return reply->toObject();
}

} // namespace

bool isTvAccountUsable(const FamilyStore &store)
{
    return store.state().tvLinked && !store.state().tvLost;
}

QCoro::Task<QList<TvRecord>> fetchLinkedTvs(const ServiceClient &client)
{
    const QJsonObject o = replyObject(co_await client.serviceCall(QString::fromLatin1("GET"), QString::fromLatin1("/v1/tv/st/tvs")), "TV list");
    QList<TvRecord> tvs;
    for (const QJsonValue &item : listOrEmpty(o, Key("tvs"))) {
        if (item.isObject())
            tvs.append(TvRecord::fromJson(item.toObject()));
    }
    co_return tvs;
}

QCoro::Task<QString> startTvLink(const ServiceClient &client)
{
    const QJsonObject o = replyObject(co_await client.serviceCall(QString::fromLatin1("POST"), QString::fromLatin1("/v1/tv/st/start")), "TV link");
    co_return requiredText(o, Key("url"));
}

QCoro::Task<ChildDevice> linkTvToChild(SignedInSession &session, TvRecord tv, QString childName, DevicePolicy policy)
{
    QJsonObject body;
    body.insert(QLatin1String("stId"), tv.id);
    body.insert(QLatin1String("childName"), childName);
    body.insert(QLatin1String("name"), tv.label);
    body.insert(QLatin1String("tz"), tvTimeZone());
    body.insert(QLatin1String("policy"), policy.toJson());
    QPointer<SignedInSession> guard(&session);
    const QJsonObject o = replyObject(
        co_await session.client().serviceCall(QString::fromLatin1("POST"), QString::fromLatin1("/v1/tv/st/tvs"), body), "TV add");
    const QJsonValue d = o.value(QLatin1String("device"));
    if (!d.isObject())
        throw ReplyFormatError(QString::fromLatin1("TV add reply has no \"device\" object"));
    const ChildDevice device = ChildDevice::fromJson(d.toObject());
    if (guard)
        guard->store().upsertDevice(device);
    co_return device;
}

QCoro::Task<> sendTvPower(const ServiceClient &client, QString deviceId, bool on)
{
    QJsonObject body;
    body.insert(QLatin1String("type"), on ? QString::fromLatin1("powerOn") : QString::fromLatin1("shutdown"));
    co_await client.serviceCall(QString::fromLatin1("POST"), devicePath(deviceId, QString::fromLatin1("/command")), body);
}

QString tvTimeZoneForOffset(int offsetMinutes)
{
    if (offsetMinutes == 420 || offsetMinutes % 60 != 0)
        return QString::fromLatin1("Asia/Ho_Chi_Minh");
    if (offsetMinutes == 0)
        return QString::fromLatin1("Etc/GMT");
    const int hours = offsetMinutes / 60;
    return QString::fromLatin1("Etc/GMT%1%2").arg(hours > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(hours));
}

QString tvTimeZone()
{
    return tvTimeZoneForOffset(QDateTime::currentDateTime().offsetFromUtc() / 60);
}
