#include "platform/identity/identity_rest.h"

#include "platform/identity/identity_error.h"
#include "platform/identity/identity_log.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace {

QUrl endpoint(const QString &base, const QString &path, const QString &apiKey)
{
    QUrl url(base + QLatin1Char('/') + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), apiKey);
    url.setQuery(query);
    return url;
}

} // namespace

IdentityRest::IdentityRest(QString apiKey, QString identityBaseUrl, QString secureTokenBaseUrl,
                           int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_apiKey(std::move(apiKey))
    , m_identityBaseUrl(std::move(identityBaseUrl))
    , m_secureTokenBaseUrl(std::move(secureTokenBaseUrl))
    , m_timeoutMs(timeoutMs)
{
}

QCoro::Task<QJsonObject> IdentityRest::call(const QString &method, const QJsonObject &body)
{
    QNetworkRequest request(endpoint(m_identityBaseUrl, method, m_apiKey));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return send(request, QJsonDocument(body).toJson(QJsonDocument::Compact), method);
}

QCoro::Task<QJsonObject> IdentityRest::refresh(const QString &refreshToken)
{
    QNetworkRequest request(endpoint(m_secureTokenBaseUrl, QStringLiteral("token"), m_apiKey));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray form = formEncode({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                        {QStringLiteral("refresh_token"), refreshToken}});
    return send(request, form, QStringLiteral("token refresh"));
}

QByteArray IdentityRest::formEncode(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray form;
    for (const auto &[name, value] : fields) {
        if (!form.isEmpty())
            form.append('&');
        form.append(QUrl::toPercentEncoding(name)).append('=').append(QUrl::toPercentEncoding(value));
    }
    return form;
}

QCoro::Task<QJsonObject> IdentityRest::send(QNetworkRequest request, QByteArray body, QString what)
{
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The reply dies with the network manager, and so with this object: a
    // coroutine waiting on it then simply never resumes.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_network->post(request, body), [](QNetworkReply *r) { r->deleteLater(); });
    QPointer<QNetworkReply> alive(reply.get());
    qCDebug(lcIdentity) << "request" << what;
    co_await reply.get();
    if (!alive) {
        reply.release();
        throw IdentityError::networkRequestFailed(QStringLiteral("the request was abandoned"));
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray payload = reply->readAll();
    qCDebug(lcIdentity) << "reply" << what << "status" << status << "network error" << reply->error();

    if (status == 0)
        throw IdentityError::networkRequestFailed(reply->errorString());

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &parseError);
    if (status == 200 && document.isObject())
        co_return document.object();

    const QJsonObject error = document.object().value(QLatin1String("error")).toObject();
    const QString message = error.value(QLatin1String("message")).toString();
    if (!message.isEmpty()) {
        IdentityError identityError = IdentityError::fromServiceMessage(message);
        qCInfo(lcIdentity) << what << "refused:" << identityError.code();
        throw identityError;
    }
    qCWarning(lcIdentity) << what << "failed with status" << status;
    throw IdentityError(QStringLiteral("internal-error"),
                        QStringLiteral("The identity service answered with status %1.").arg(status));
}
