#include "tests/support/oauth/oauth_double.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
QString s256(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QHttpServerResponse jsonReply(const QJsonObject &object, QHttpServerResponse::StatusCode status)
{
    return QHttpServerResponse("application/json", QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}
} // namespace

OAuthDouble::OAuthDouble(QString clientId, QString clientSecret, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QHttpServer>())
    , m_clientId(std::move(clientId))
    , m_clientSecret(std::move(clientSecret))
{
    m_server->route(QStringLiteral("/o/oauth2/v2/auth"), [this](const QHttpServerRequest &request) {
        const QUrlQuery query(request.url());
        m_lastAuthorization = query;
        const QString redirect = query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
        if (query.queryItemValue(QStringLiteral("client_id")) != m_clientId
            || query.queryItemValue(QStringLiteral("code_challenge_method")) != QLatin1String("S256")
            || query.queryItemValue(QStringLiteral("response_type")) != QLatin1String("code")
            || !redirect.startsWith(QLatin1String("http://127.0.0.1:")))
            return QHttpServerResponse("text/plain", "invalid_request", QHttpServerResponse::StatusCode::BadRequest);
        QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        QUrlQuery back;
        if (m_consent == Consent::deny) {
            back.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        } else {
            const QString code = QStringLiteral("4/code-%1").arg(++m_serial);
            m_grants.insert(code, {query.queryItemValue(QStringLiteral("code_challenge")), redirect, false});
            back.addQueryItem(QStringLiteral("code"), code);
            if (m_consent == Consent::wrongState)
                state += QLatin1Char('x');
        }
        back.addQueryItem(QStringLiteral("state"), state);
        QUrl location(redirect);
        location.setQuery(back);
        QHttpServerResponse response("text/plain", QByteArray(), QHttpServerResponse::StatusCode::Found);
        response.addHeader("Location", location.toEncoded());
        return response;
    });
    m_server->route(QStringLiteral("/token"), [this](const QHttpServerRequest &request) {
        const QUrlQuery form(QString::fromUtf8(request.body()).replace(QLatin1Char('+'), QLatin1Char(' ')));
        m_tokenRequests.append(form);
        auto refuse = [this](const QString &why) {
            m_lastRefusal = why;
            return jsonReply({{"error", "invalid_grant"}, {"error_description", why}},
                             QHttpServerResponse::StatusCode::BadRequest);
        };
        const auto value = [&form](const char *name) {
            return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
        };
        if (value("grant_type") != QLatin1String("authorization_code"))
            return refuse(QStringLiteral("grant_type"));
        if (value("client_id") != m_clientId || value("client_secret") != m_clientSecret)
            return refuse(QStringLiteral("client"));
        auto grant = m_grants.find(value("code"));
        if (grant == m_grants.end() || grant->used)
            return refuse(QStringLiteral("code"));
        grant->used = true;
        if (s256(value("code_verifier")) != grant->challenge)
            return refuse(QStringLiteral("code_verifier"));
        if (value("redirect_uri") != grant->redirectUri)
            return refuse(QStringLiteral("redirect_uri"));
        m_lastRefusal.clear();
        ++m_tokensIssued;
        const QString idToken = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"sub", QStringLiteral("g-") + m_email},
                                      {"email", m_email},
                                      {"email_verified", true},
                                      {"aud", m_clientId}})
                .toJson(QJsonDocument::Compact));
        return jsonReply({{"id_token", idToken},
                          {"access_token", QStringLiteral("ya29.double-%1").arg(m_tokensIssued)},
                          {"token_type", "Bearer"},
                          {"expires_in", 3599}},
                         QHttpServerResponse::StatusCode::Ok);
    });
}

OAuthDouble::~OAuthDouble() = default;

bool OAuthDouble::listen()
{
    m_port = m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
    return m_port != 0;
}

QString OAuthDouble::authorizationUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/o/oauth2/v2/auth").arg(m_port);
}

QString OAuthDouble::tokenUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/token").arg(m_port);
}
