#pragma once

#include "app/service/api/service_route.h"
#include "app/service/record_error.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The request and reply plumbing the API classes share. Not for screens.

// Sends one request of the route table. The client is taken by value, so an
// API object may go away while its request runs: the API methods touch
// their object only before their first suspension.
QCoro::Task<std::optional<QJsonValue>> callRoute(ServiceClient client, ServiceRoute route, QString id = QString(),
                                                 std::optional<QJsonValue> body = std::nullopt,
                                                 std::optional<ServiceQuery> query = std::nullopt);

// The same, the reply read by FlatJson: for large replies read into records at once.
QCoro::Task<std::optional<FlatJson>> callRouteFlat(ServiceClient client, ServiceRoute route, QString id = QString());

// The reply as a JSON object; ServiceFailure badReply when it is none or
// another JSON value.
QJsonObject replyObject(const std::optional<QJsonValue> &reply, ServiceRoute route);

// The reply's text member; badReply when it is absent or not a text.
QString replyText(const QJsonObject &reply, const char *member, ServiceRoute route);

// Runs a reader over a reply: a RecordError it throws (a member of the
// wrong type, a text that cannot be read) becomes ServiceFailure badReply,
// so nothing half-read reaches the caller.
template <typename Reader>
auto readReply(ServiceRoute route, Reader &&reader) -> decltype(reader())
{
    try {
        return reader();
    } catch (const RecordError &e) {
        throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": ") + e.message());
    }
}
