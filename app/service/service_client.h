#pragma once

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
// and one ServiceError for every unsuccessful status. The token is asked
// for anew on every request; nothing is cached.
class ServiceClient {
public:
    explicit ServiceClient(TokenProvider tokenProvider);

    const TokenProvider &tokenProvider() const { return mTokenProvider; }
    const std::shared_ptr<ServiceHttpClient> &transport() const { return mTransport; }

    // "authorization", "accept-language" and "content-type".
    QCoro::Task<QMap<QString, QString>> buildAuthHeaders() const;

    // Sends one request; none for an empty successful reply. Throws
    // ServiceError for a status of 300 or above, TransportError when no
    // complete reply arrives and ReplyFormatError for an unreadable body.
    QCoro::Task<std::optional<QJsonValue>> serviceCall(QString method, QString path,
                                                       std::optional<QJsonValue> body = std::nullopt,
                                                       std::optional<ServiceQuery> query = std::nullopt) const;

private:
    TokenProvider mTokenProvider;
    std::shared_ptr<ServiceHttpClient> mTransport;
};
