#include "app/service/api/live_session_api.h"

#include "app/service/api/route_call.h"

#include <QJsonArray>

QCoro::Task<QList<SessionHistoryEntry>> LiveSessionApi::sessionHistory(QString deviceId) const
{
    constexpr ServiceRoute route = ServiceRoute::deviceRemoteSessions;
    const auto reply = co_await callRoute(mClient, route, deviceId);
    if (!reply || !reply->isArray())
        throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": the reply is not a list"));
    co_return readReply(route, [&] {
        QList<SessionHistoryEntry> list;
        for (const QJsonValue &item : reply->toArray()) {
            if (!item.isObject())
                throw ServiceFailure::badReply(routePath(route) + QStringLiteral(": an entry is not an object"));
            list.append(SessionHistoryEntry::fromJson(item.toObject()));
        }
        return list;
    });
}
