#include "app/service/api/device_api.h"

#include "app/service/api/route_call.h"
#include "app/service/enum_names.h"
#include "app/service/record_json.h"

#include <QJsonArray>

namespace {

// The reply's "device".<member> text, else the value sent; the reply must
// be an object holding a "device" object.
QString deviceMemberOr(const std::optional<QJsonValue> &reply, ServiceRoute route, const char *member, const QString &sent)
{
    const QJsonValue device = replyObject(reply, route).value(QLatin1String("device"));
    if (!device.isObject())
        throw ServiceFailure::badReply(routePath(route) + QString::fromLatin1(": the reply has no \"device\" object"));
    const QJsonValue value = device.toObject().value(QLatin1String(member));
    return value.isString() ? value.toString() : sent;
}

QJsonObject oneMember(const char *key, const QString &value)
{
    QJsonObject o;
    o.insert(QLatin1String(key), value);
    return o;
}

QJsonObject commandBody(const QString &type, const std::optional<QString> &target)
{
    QJsonObject body{{QString::fromLatin1("type"), type}};
    if (target)
        body.insert(QString::fromLatin1("target"), *target);
    return body;
}

} // namespace

QCoro::Task<> DeviceApi::sendCommand(QString deviceId, DeviceCommandType type, std::optional<QString> target) const
{
    const QJsonObject body = commandBody(QString(enumName(type)), target);
    co_await callRoute(mClient, ServiceRoute::deviceCommand, deviceId, body);
}

QCoro::Task<> DeviceApi::askPermission(QString deviceId, QString permission) const
{
    const QJsonObject body = commandBody(QString::fromLatin1("askPermission"), permission);
    co_await callRoute(mClient, ServiceRoute::deviceCommand, deviceId, body);
}

QCoro::Task<QString> DeviceApi::rename(QString deviceId, QString name) const
{
    const QJsonObject body = oneMember("name", name);
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceName, deviceId, body);
    co_return deviceMemberOr(reply, ServiceRoute::deviceName, "name", name);
}

QCoro::Task<QHash<QString, QString>> DeviceApi::renameChild(QString deviceId, QString name) const
{
    const QJsonObject body = oneMember("name", name);
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceChildName, deviceId, body);
    const QJsonValue list = replyObject(reply, ServiceRoute::deviceChildName).value(QLatin1String("devices"));
    if (!list.isArray() && !list.isUndefined())
        throw ServiceFailure::badReply(routePath(ServiceRoute::deviceChildName) + QString::fromLatin1(": \"devices\" is not a list"));
    QHash<QString, QString> byId;
    for (const QJsonValue &item : list.toArray()) {
        const QJsonObject o = item.toObject();
        const QJsonValue id = o.value(QLatin1String("id"));
        const QJsonValue child = o.value(QLatin1String("childName"));
        if (id.isString() && child.isString())
            byId.insert(id.toString(), child.toString());
    }
    co_return byId;
}

QCoro::Task<QString> DeviceApi::move(QString deviceId, QString childName) const
{
    const QJsonObject body = oneMember("childName", childName);
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceMove, deviceId, body);
    co_return deviceMemberOr(reply, ServiceRoute::deviceMove, "childName", childName);
}

QCoro::Task<> DeviceApi::remove(QString deviceId) const
{
    co_await callRoute(mClient, ServiceRoute::deviceRemove, deviceId);
}

QCoro::Task<QString> DeviceApi::switchCode(QString deviceId) const
{
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceReplace, deviceId);
    co_return replyText(replyObject(reply, ServiceRoute::deviceReplace), "code", ServiceRoute::deviceReplace);
}

QCoro::Task<UninstallCode> DeviceApi::uninstallCode(QString deviceId) const
{
    constexpr ServiceRoute route = ServiceRoute::deviceUninstallCode;
    const auto reply = co_await callRoute(mClient, route, deviceId);
    const QJsonObject o = replyObject(reply, route);
    const QString code = replyText(o, "code", route);
    const QDateTime until = recordjson::parseIsoTime(replyText(o, "validUntil", route));
    if (!until.isValid())
        throw ServiceFailure::badReply(routePath(route) + QString::fromLatin1(": \"validUntil\" is not a time"));
    co_return UninstallCode{code, until.toLocalTime()};
}

QCoro::Task<DeviceUpdateReply> DeviceApi::requestUpdate(QString deviceId) const
{
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceUpdate, deviceId);
    const QJsonObject object = reply ? reply->toObject() : QJsonObject();
    DeviceUpdateReply result;
    const QJsonValue online = object.value(QLatin1String("online"));
    result.online = !(online.isBool() && !online.toBool());
    if (const QJsonValue at = object.value(QLatin1String("requestedAt")); at.isString())
        result.requestedAt = at.toString();
    co_return result;
}

QCoro::Task<bool> DeviceApi::ring(QString deviceId) const
{
    const auto reply = co_await callRoute(mClient, ServiceRoute::deviceRing, deviceId);
    co_return reply && reply->toObject().value(QLatin1String("online")).toBool(false);
}

QCoro::Task<> DeviceApi::peek(QString deviceId) const
{
    co_await callRoute(mClient, ServiceRoute::devicePeek, deviceId);
}
