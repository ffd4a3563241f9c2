#include "app/account/email_verification.h"

#include "app/service/config.h"
#include "platform/identity/identity_client.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <memory>

QDateTime verificationCutoff()
{
    return QDateTime(QDate(2026, 11, 16), QTime(0, 0), Qt::UTC);
}

bool needsEmailVerification(const IdentityUser &user, std::optional<bool> emailVerified,
                            std::optional<QDateTime> createdAt)
{
    const bool verified = emailVerified.value_or(user.emailVerified);
    const QDateTime created = createdAt.value_or(user.creationTime);
    if (verified)
        return false;
    if (!user.providerIds.contains(QLatin1String("password")))
        return false;
    if (user.providerIds.contains(QLatin1String("google.com")) || user.providerIds.contains(QLatin1String("apple.com")))
        return false;
    if (created.isValid() && created < verificationCutoff())
        return false;
    return true;
}

std::optional<AccountLookup> parseAccountLookup(const QJsonValue &value)
{
    const QJsonArray users = value.toObject().value(QLatin1String("users")).toArray();
    if (!value.isObject() || users.isEmpty() || !users.first().isObject())
        return std::nullopt;
    const QJsonObject user = users.first().toObject();
    AccountLookup lookup;
    lookup.emailVerified = user.value(QLatin1String("emailVerified")) == QJsonValue(true);
    const QJsonValue created = user.value(QLatin1String("createdAt"));
    QString text;
    if (created.isString())
        text = created.toString();
    else if (created.isDouble())
        text = QString::number(created.toDouble(), 'f', 0);
    bool ok = false;
    const qint64 ms = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    lookup.createdAt = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return lookup;
}

QCoro::Task<std::optional<AccountLookup>> lookupAccountVerification(QString identityBaseUrl, QString idToken,
                                                                    QString apiKey, std::chrono::milliseconds limit)
{
    QNetworkAccessManager network;
    QUrl url(identityBaseUrl + QStringLiteral("/accounts:lookup"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), apiKey);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(int(limit.count()));
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("idToken"), idToken}}).toJson(QJsonDocument::Compact);
    std::unique_ptr<QNetworkReply> reply(co_await network.post(request, body));
    std::optional<AccountLookup> result;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &error);
        if (error.error == QJsonParseError::NoError)
            result = parseAccountLookup(document.object());
    }
    co_return result;
}

QCoro::Task<bool> checkEmailVerificationNeeded(IdentityClient &identity, IdentityUser user)
{
    try {
        co_await identity.reload();
    } catch (...) {
    }
    const IdentityUser current = identity.currentUser().value_or(user);
    std::optional<QString> token;
    bool claimVerified = false;
    try {
        const IdTokenResult result = co_await identity.idTokenResult(true);
        token = result.token;
        const QJsonValue claim = result.claims.value(QLatin1String("email_verified"));
        claimVerified = claim.isBool() && claim.toBool();
    } catch (...) {
        token.reset();
    }
    std::optional<AccountLookup> lookup;
    if (token && !token->isEmpty())
        lookup = co_await lookupAccountVerification(config::identityBaseUrl(), *token, config::identityApiKey());
    const bool verified = current.emailVerified || claimVerified || (lookup && lookup->emailVerified);
    const std::optional<QDateTime> created = lookup && lookup->createdAt ? lookup->createdAt : std::nullopt;
    const bool needed = needsEmailVerification(current, verified, created);
    co_return needed;
}
