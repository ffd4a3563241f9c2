/*
 * Fetches usage days and activity days, with opposite ways of failing. Usage is strict:
 * readUsageReply throws on the first malformed element. Activity days are lenient: an exception is
 * logged and an empty result returned.
 */
#include "app/service/api/usage_api.h"

#include "app/service/api/route_call.h"

#include <QDebug>
#include <QJsonArray>

QList<UsageDay> readUsageReply(const QJsonValue &reply, DevicePlatform platform)
{
    constexpr ServiceRoute route = ServiceRoute::deviceUsage;
    // Thrown outside readReply because it is a ServiceFailure already. An absent reply arrives as
    // JSON null and ends here, while an empty list is valid and gives no days.
    if (!reply.isArray())
        throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": the reply is not a list"));
    return readReply(route, [&] {
        QList<UsageDay> days;
        const QJsonArray array = reply.toArray();
        days.reserve(array.size());
        for (const QJsonValue &item : array) {
            // Thrown as a record error so that readReply adds the route's path and turns it into
            // badReply.
            if (!item.isObject())
                throw RecordTypeError(QStringLiteral("a day is not an object"));
            const QJsonObject object = item.toObject();
            const QJsonValue key = object.value(QLatin1String("day"));
            if (!key.isString())
                throw RecordTypeError(QStringLiteral("a day has no day text"));
            UsageDay day = parseUsageDay(key.toString(), object);
            // Only the apps' minutes of an iOS day are tested. The replacement keeps the day's
            // key, so the result still has one entry per reply element.
            if (platform == DevicePlatform::ios && isImplausibleIosMinutes(day.apps.values()))
                day = emptyUsageDay(key.toString());
            days.append(std::move(day));
        }
        return days;
    });
}

QCoro::Task<QList<UsageDay>> UsageApi::fetchDeviceUsage(ChildDevice device, QString from, QString to) const
{
    const ServiceQuery query{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceUsage, device.id, std::nullopt, query);
    co_return readUsageReply(reply.value_or(QJsonValue()), device.platform);
}

QCoro::Task<ActivityDays> UsageApi::fetchDeviceActivityDays(ChildDevice device) const
{
    try {
        const auto reply = co_await callRoute(mClient, ServiceRoute::deviceDays, device.id);
        // Parsing stays inside the try, so an unreadable reply is handled like a failed request.
        co_return parseActivityDays(reply.value_or(QJsonValue()));
    } catch (const std::exception &e) {
        // The log line is the only sign of the failure: the caller cannot tell it from a device
        // without activity.
        qWarning() << "activity days of" << device.id << "not read:" << e.what();
    }
    co_return ActivityDays{};
}
