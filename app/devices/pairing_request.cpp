#include "app/devices/pairing_request.h"

#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/record_json.h"
#include "app/service/reply_format_error.h"
#include "app/service/service_client.h"

#include <QJsonObject>

using namespace recordjson;

QCoro::Task<PairingCode> postPairingRequest(SignedInSession &session, QString childName, DevicePolicy policy)
{
    QJsonObject body;
    body.insert(QLatin1String("childName"), childName);
    body.insert(QLatin1String("policy"), policy.toJson());
    const std::optional<QJsonValue> reply =
        co_await session.client().serviceCall(QString::fromLatin1("POST"), QString::fromLatin1("/v1/pairing"), body);
    if (!reply || !reply->isObject())
        throw ReplyFormatError(QString::fromLatin1("pairing reply is not an object"));
    const QJsonObject o = reply->toObject();
    const QJsonValue code = o.value(QLatin1String("code"));
    const QJsonValue expires = o.value(QLatin1String("expiresAt"));
    if (!code.isString())
        throw ReplyFormatError(QString::fromLatin1("pairing reply has no \"code\" text"));
    if (!expires.isString())
        throw ReplyFormatError(QString::fromLatin1("pairing reply has no \"expiresAt\" text"));
    const QDateTime at = parseIsoTime(expires.toString());
    if (!at.isValid())
        throw ReplyFormatError(QString::fromLatin1("pairing reply has an invalid \"expiresAt\": ") + expires.toString());
    PairingCode result;
    result.code = code.toString();
    result.expiresAt = at.toLocalTime();
    co_return result;
}

QString formatCountdown(std::chrono::microseconds remaining)
{
    using namespace std::chrono;
    if (remaining.count() < 0)
        remaining = microseconds(0);
    const auto minutes = duration_cast<std::chrono::minutes>(remaining).count();
    const auto seconds = duration_cast<std::chrono::seconds>(remaining).count() - 60 * minutes;
    return QString::fromLatin1("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}
