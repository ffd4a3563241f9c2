/*
 * Sends one pairing request and turns its reply into a code with an expiry; a bad member throws
 * before the result can be returned half filled.
 */
#include "app/service/api/pairing_api.h"

#include "app/service/api/route_call.h"
#include "app/service/record_json.h"

QCoro::Task<PairingCode> PairingApi::issueCode(QString childName, DevicePolicy policy) const
{
    constexpr ServiceRoute route = ServiceRoute::pairing;
    const QJsonObject body{{QString::fromLatin1("childName"), childName}, {QString::fromLatin1("policy"), policy.toJson()}};
    const auto reply = co_await callRoute(mClient, route, QString(), body);
    const QJsonObject o = replyObject(reply, route);
    PairingCode result;
    result.code = replyText(o, "code", route);
    const QDateTime at = recordjson::parseIsoTime(replyText(o, "expiresAt", route));
    if (!at.isValid())
        throw ServiceFailure::badReply(routePath(route) + QString::fromLatin1(": \"expiresAt\" is not a time"));
    // The instant stays the same and only its zone changes: 10:00 UTC reads as 17:00 at UTC+7.
    result.expiresAt = at.toLocalTime();
    co_return result;
}
