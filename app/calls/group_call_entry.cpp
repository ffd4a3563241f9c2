/*
 * Makes the requests that start, join or decline a group's call, sorts a refused entry into an end
 * reason, and opens the call's socket. Each request builds its own GroupCallApi from the session's
 * client and sends along the family that FamilyGroupsController gives for the group. A start or
 * join comes before the socket, since the entry it returns carries the token.
 */
#include "app/calls/group_call_entry.h"

#include "app/family/family_groups_controller.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "app/service/signed_in_session.h"

#include <QLoggingCategory>
#include <QWebSocket>

namespace {
Q_LOGGING_CATEGORY(lcEntry, "tlm.calls.group")
} // namespace

// The group is taken by value so that it lives in the coroutine's frame during the wait; the
// groups reference is read only before it.
QCoro::Task<GroupCallEntry> startGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, bool video)
{
    const GroupCallApi api(groups.session.client());
    co_return co_await api.start(group.id, video, groups.familyOf(group));
}

QCoro::Task<GroupCallEntry> joinGroupCallRequest(const FamilyGroupsController &groups, FamilyGroup group, QString callId)
{
    const GroupCallApi api(groups.session.client());
    co_return co_await api.join(group.id, std::move(callId), groups.familyOf(group));
}

QCoro::Task<> declineGroupCall(const FamilyGroupsController &groups, FamilyGroup group, QString callId)
{
    // The client is a copy: the decline may outlive whatever asked for it.
    const GroupCallApi api(groups.session.client());
    const std::optional<QString> family = groups.familyOf(group);
    try {
        co_await api.decline(group.id, std::move(callId), family);
    } catch (const std::exception &e) {
        qCInfo(lcEntry) << "decline:" << e.what();
    }
}

QString groupEntryFailureReason(const ServiceFailure &failure)
{
    // The status and the service's own words; never the request's address,
    // whose port may hold any digits.
    const QString text = (failure.status ? QString::number(failure.status) : QString()) + QLatin1Char(' ') + failure.message;
    // A status of 0 leaves just the message to be judged. The full test comes first, so a 410
    // whose message holds "đủ" still gives "full".
    if (text.contains(QLatin1String("409")) || text.contains(QStringLiteral("đủ")))
        return QStringLiteral("full");
    if (text.contains(QLatin1String("410")) || text.contains(QStringLiteral("kết thúc")))
        return QStringLiteral("gone");
    return QStringLiteral("failed");
}

QWebSocket *openGroupCallSocket(const QString &token)
{
    const QUrl url = groupCallSocketUrl(token);
    auto *socket = new QWebSocket;
    // The socket is configured before open(), as the handshake already needs the settings. It has
    // no parent here: the caller takes ownership.
    createServiceHttpClient(url)->configureSocket(*socket);
    limitRealtimeSocket(socket);
    socket->open(url);
    return socket;
}
