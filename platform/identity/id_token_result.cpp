#include "platform/identity/id_token_result.h"

#include <QByteArray>
#include <QJsonDocument>

QJsonObject IdTokenResult::decodeClaims(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    const auto payload = QByteArray::fromBase64Encoding(
        parts.at(1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    if (!payload)
        return {};
    return QJsonDocument::fromJson(*payload).object();
}
