#include "app/service/service_client.h"

#include "app/service/config.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"

#include <stdexcept>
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
    std::optional<HttpMethod> known;
    for (HttpMethod m : {HttpMethod::get, HttpMethod::post, HttpMethod::put, HttpMethod::del}) {
        if (httpMethodName(m) == name)
            known = m;
    }
    // A method this client does not speak is the caller's mistake: nothing
    // is sent, rather than a GET in its place.
    if (!known)
        throw std::invalid_argument("method");
    co_return co_await serviceCall(*known, std::move(path), std::move(body), std::move(query));
}

namespace {

// A reply whose status and encoding were checked, and the request it
// answers ("GET /v1/family") for failure texts.
struct CheckedReply {
    HttpReply reply;
    QString request;
    QString text; // the body decoded, when asked for
};

// Sends one request. Throws badReply for a body that is not UTF-8 (whatever
// the status), then the status's failure for a status of 300 or above.
QCoro::Task<CheckedReply> exchange(TokenProvider tokenProvider, std::shared_ptr<ServiceHttpClient> transport,
                                   HttpMethod method, QString path, std::optional<QJsonValue> body,
                                   std::optional<ServiceQuery> query, bool decode)
{
    const QUrl url = serviceUri(path, query);
    const QMap<QString, QString> headers = co_await authHeaders(tokenProvider);
    QList<QPair<QByteArray, QByteArray>> rawHeaders;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        rawHeaders.append({it.key().toLatin1(), it.value().toUtf8()});

    QByteArray payload;
    if (body)
        payload = encodeJsonValue(*body);
    const QByteArray methodName = httpMethodName(method);
    CheckedReply out;
    out.reply = co_await transport->send(methodName, url, rawHeaders, payload);
    out.request = QString::fromLatin1(methodName) + QLatin1Char(' ') + path;
    const HttpReply &reply = out.reply;

    bool valid = true;
    if (decode) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out.text = decoder(reply.body);
        valid = !decoder.hasError();
    } else {
        valid = QByteArrayView(reply.body).isValidUtf8();
    }
    if (!valid)
        throw ServiceFailure::badReply(QStringLiteral("%1: the reply is not valid UTF-8 (HTTP %2)").arg(out.request).arg(reply.status));
    if (reply.status >= 300)
        throw ServiceFailure::fromStatus(reply.status, reply.body, out.request);
    co_return out;
}

[[noreturn]] void throwNotJson(const CheckedReply &checked)
{
    throw ServiceFailure::badReply(
        QStringLiteral("%1: the reply is not valid JSON (HTTP %2)").arg(checked.request).arg(checked.reply.status));
}

} // namespace

QCoro::Task<std::optional<QJsonValue>> ServiceClient::serviceCall(HttpMethod method, QString path,
                                                                  std::optional<QJsonValue> body,
                                                                  std::optional<ServiceQuery> query) const
{
    // Copies, so the call does not depend on this client after it suspends.
    const CheckedReply checked =
        co_await exchange(mTokenProvider, mTransport, method, std::move(path), std::move(body), std::move(query), true);
    if (checked.text.isEmpty())
        co_return std::nullopt;
    const std::optional<QJsonValue> json = parseJsonValue(checked.text);
    if (!json)
        throwNotJson(checked);
    co_return json;
}

QCoro::Task<std::optional<FlatJson>> ServiceClient::serviceCallFlat(HttpMethod method, QString path,
                                                                    std::optional<QJsonValue> body,
                                                                    std::optional<ServiceQuery> query) const
{
    const CheckedReply checked =
        co_await exchange(mTokenProvider, mTransport, method, std::move(path), std::move(body), std::move(query), false);
    // As serviceCall: a body of nothing but a byte-order mark is empty, and
    // the text is read as the only item of a list, one level down.
    const QByteArray &bytes = checked.reply.body;
    if (bytes.isEmpty() || bytes == QByteArrayView("\xef\xbb\xbf"))
        co_return std::nullopt;
    std::optional<FlatJson> json = FlatJson::read(bytes, nullptr, 1023);
    if (!json)
        throwNotJson(checked);
    co_return json;
}
