#include "app/service/service_client.h"

#include "app/service/config.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

// QJsonDocument reads and writes only objects and arrays; wrapping the
// value in a one-element array covers every JSON value.
std::optional<QJsonValue> parseJsonValue(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

QByteArray encodeJsonValue(const QJsonValue &value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

QCoro::Task<QMap<QString, QString>> authHeaders(TokenProvider tokenProvider)
{
    const std::optional<QString> token = co_await tokenProvider();
    co_return QMap<QString, QString>{
        {QStringLiteral("authorization"), QStringLiteral("Bearer ") + token.value_or(QString())},
        {QStringLiteral("accept-language"), serviceTexts().languageCode()},
        {QStringLiteral("content-type"), QStringLiteral("application/json")},
    };
}

} // namespace

ServiceClient::ServiceClient(TokenProvider tokenProvider)
    : mTokenProvider(std::move(tokenProvider)), mTransport(createServiceHttpClient(QUrl(config::serviceBaseUrl())))
{
}

QCoro::Task<QMap<QString, QString>> ServiceClient::buildAuthHeaders() const
{
    return authHeaders(mTokenProvider);
}

QCoro::Task<std::optional<QJsonValue>> ServiceClient::serviceCall(QString method, QString path,
                                                                  std::optional<QJsonValue> body,
                                                                  std::optional<ServiceQuery> query) const
{
    const QByteArray name = method.toUpper().toLatin1();
    HttpMethod known = HttpMethod::get;
    for (HttpMethod m : {HttpMethod::get, HttpMethod::post, HttpMethod::put, HttpMethod::del}) {
        if (httpMethodName(m) == name)
            known = m;
    }
    return serviceCall(known, std::move(path), std::move(body), std::move(query));
}

QCoro::Task<std::optional<QJsonValue>> ServiceClient::serviceCall(HttpMethod method, QString path,
                                                                  std::optional<QJsonValue> body,
                                                                  std::optional<ServiceQuery> query) const
{
    // Copies, so the call does not depend on this client after it suspends.
    const TokenProvider tokenProvider = mTokenProvider;
    const std::shared_ptr<ServiceHttpClient> transport = mTransport;

    const QUrl url = serviceUri(path, query);
    const QMap<QString, QString> headers = co_await authHeaders(tokenProvider);
    QList<QPair<QByteArray, QByteArray>> rawHeaders;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        rawHeaders.append({it.key().toLatin1(), it.value().toUtf8()});

    QByteArray payload;
    if (body)
        payload = encodeJsonValue(*body);
    const QByteArray methodName = httpMethodName(method);
    const HttpReply reply = co_await transport->send(methodName, url, rawHeaders, payload);
    const QString request = QString::fromLatin1(methodName) + QLatin1Char(' ') + path;

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(reply.body);
    if (decoder.hasError())
        throw ServiceFailure::badReply(QStringLiteral("%1: the reply is not valid UTF-8 (HTTP %2)").arg(request).arg(reply.status));
    if (reply.status >= 300)
        throw ServiceFailure::fromStatus(reply.status, reply.body, request);
    if (text.isEmpty())
        co_return std::nullopt;
    const std::optional<QJsonValue> json = parseJsonValue(text);
    if (!json)
        throw ServiceFailure::badReply(QStringLiteral("%1: the reply is not valid JSON (HTTP %2)").arg(request).arg(reply.status));
    co_return json;
}
