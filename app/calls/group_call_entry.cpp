#include "app/calls/group_call_entry.h"

#include "app/family/family_groups_controller.h"
#include "app/service/api/chat_api.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "app/service/signed_in_session.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebSocket>

namespace {
Q_LOGGING_CATEGORY(lcEntry, "tlm.calls.group")

QString callPath(const FamilyGroup &group, const QString &rest = {})
{
    return QStringLiteral("/v1/groups/%1/call").arg(QString::fromLatin1(QUrl::toPercentEncoding(group.id))) + rest;
}

GroupCallEntry entryOf(const std::optional<QJsonValue> &reply)
{
    if (!reply || !reply->isObject())
        throw ServiceFailure::badReply(QStringLiteral("group call entry: not an object"));
    const QJsonObject o = reply->toObject();
    GroupCallEntry entry;
    // Any value is taken as text: the socket only carries it back.
    const QJsonValue token = o.value(QLatin1String("token"));
    entry.token = token.isString() ? token.toString() : token.toVariant().toString();
    const QJsonValue ice = o.value(QLatin1String("ice"));
    if (ice.isArray())
        entry.ice = ice.toArray().toVariantList();
    else if (!ice.isUndefined() && !ice.isNull())
        throw ServiceFailure::badReply(QStringLiteral("group call entry: \"ice\" is not a list"));
    for (const char *key : {"callId", "peer"}) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isString())
            throw ServiceFailure::badReply(QStringLiteral("group call entry: \"%1\" is not a text").arg(QLatin1String(key)));
    }
    entry.joined = o.value(QLatin1String("joined")) == QJsonValue(true);
    return entry;
}

} // namespace

std::optional<ServiceQuery> groupFamilyQuery(const FamilyGroupsController &groups, const FamilyGroup &group)
{
    return familyQuery(groups.familyOf(group));
}

QCoro::Task<GroupCallEntry> startGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, bool video)
{
    const ServiceClient &client = groups.session.client();
    const QJsonObject body{{QLatin1String("video"), video}};
    std::optional<ServiceQuery> query = groupFamilyQuery(groups, group);
    const auto reply = co_await client.serviceCall(HttpMethod::post, callPath(group), QJsonValue(body), std::move(query));
    co_return entryOf(reply);
}

QCoro::Task<GroupCallEntry> joinGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, QString callId)
{
    const ServiceClient &client = groups.session.client();
    const QString path = callPath(group, QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(callId)) + QStringLiteral("/join"));
    std::optional<ServiceQuery> query = groupFamilyQuery(groups, group);
    const auto reply = co_await client.serviceCall(HttpMethod::post, path, std::nullopt, std::move(query));
    co_return entryOf(reply);
}

QCoro::Task<> declineGroupCall(const FamilyGroupsController &groups, FamilyGroup group, QString callId)
{
    // The client is a copy: the decline may outlive whatever asked for it.
    const ServiceClient client = groups.session.client();
    const QString path = callPath(group, QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(callId)) + QStringLiteral("/decline"));
    std::optional<ServiceQuery> query = groupFamilyQuery(groups, group);
    try {
        co_await client.serviceCall(HttpMethod::post, path, std::nullopt, std::move(query));
    } catch (const std::exception &e) {
        qCInfo(lcEntry) << "decline:" << e.what();
    }
}

QString groupEntryFailureReason(const ServiceFailure &failure)
{
    // The status and the service's own words; never the request's address,
    // whose port may hold any digits.
    const QString text = (failure.status ? QString::number(failure.status) : QString()) + QLatin1Char(' ') + failure.message;
    if (text.contains(QLatin1String("409")) || text.contains(QStringLiteral("đủ")))
        return QStringLiteral("full");
    if (text.contains(QLatin1String("410")) || text.contains(QStringLiteral("kết thúc")))
        return QStringLiteral("gone");
    return QStringLiteral("failed");
}

QUrl groupCallSocketUrl(const QString &token)
{
    QUrl url = serviceUri(QStringLiteral("/v1/gcall/ws"), ServiceQuery{{QStringLiteral("token"), token}});
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    return url;
}

QWebSocket *openGroupCallSocket(const QString &token)
{
    const QUrl url = groupCallSocketUrl(token);
    auto *socket = new QWebSocket;
    createServiceHttpClient(url)->configureSocket(*socket);
    limitRealtimeSocket(socket);
    socket->open(url);
    return socket;
}
