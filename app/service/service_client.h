#pragma once

#include "app/service/api/http_method.h"
#include "app/service/json_reader.h"
#include "app/service/service_failure.h"
#include "app/service/service_http_client.h"
#include "app/service/service_url.h"

#include <QJsonValue>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// Yields the signed-in user's current identity token, or none.
using TokenProvider = std::function<QCoro::Task<std::optional<QString>>()>;

// The HTTPS client of the family service. Every REST request goes through
// serviceCall(): bearer token and language headers, JSON body, JSON reply,
// and one ServiceFailure for whatever went wrong. The token is asked for
// anew on every request; nothing is cached. Screens do not call it: they
// use the typed API of app/service/api, which builds the paths and reads
// the replies.
class ServiceClient {
public:
    explicit ServiceClient(TokenProvider tokenProvider);

    const TokenProvider &tokenProvider() const { return mTokenProvider; }
    const std::shared_ptr<ServiceHttpClient> &transport() const { return mTransport; }

    // "authorization", "accept-language" and "content-type".
    QCoro::Task<QMap<QString, QString>> buildAuthHeaders() const;

    // Sends one request; none for an empty successful reply. Throws
    // ServiceFailure: of the status's kind for a status of 300 or above,
    // offline/timeout/untrusted when no complete reply arrives, badReply for
    // a body that is not UTF-8 JSON or is over the size limit.
    QCoro::Task<std::optional<QJsonValue>> serviceCall(HttpMethod method, QString path,
                                                       std::optional<QJsonValue> body = std::nullopt,
                                                       std::optional<ServiceQuery> query = std::nullopt) const;
    // The same with the method by name ("GET", "post", ...), for the family
    // loader. Throws std::invalid_argument("method"), sending nothing, for
    // any other name.
    QCoro::Task<std::optional<QJsonValue>> serviceCall(QString method, QString path,
                                                       std::optional<QJsonValue> body = std::nullopt,
                                                       std::optional<ServiceQuery> query = std::nullopt) const;

    // The same request, its reply read by FlatJson rather than QJsonDocument
    // (same failures): for large replies that are read into records at once.
    QCoro::Task<std::optional<FlatJson>> serviceCallFlat(HttpMethod method, QString path,
                                                         std::optional<QJsonValue> body = std::nullopt,
                                                         std::optional<ServiceQuery> query = std::nullopt) const;

private:
    TokenProvider mTokenProvider;
    std::shared_ptr<ServiceHttpClient> mTransport;
};
