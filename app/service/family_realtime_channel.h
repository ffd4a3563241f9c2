#pragma once

#include "app/service/realtime_events.h"
#include "app/service/realtime_subscription.h"
#include "app/service/realtime_timings.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWebSocket>

#include <QCoroTask>

#include <functional>
#include <map>
#include <optional>

class ServiceClient;

// Starts a socket to the family service at
// "/v1/family/ws?token=..&caps=installedSig[&family=..]" (own family
// without familyId). Returns at once; readiness comes later. Throws when
// the token provider does. The caller owns the socket.
QCoro::Task<QWebSocket *> openFamilySocket(const ServiceClient &client, std::optional<QString> familyId = std::nullopt);

// The family realtime channel: one WebSocket to the signed-in user's own
// family and one to each family shared with the user. Every frame is
// parsed once (family_event_dispatch.h) and comes out as one typed event
// signal, tagged with the family whose socket brought it.
//
// The own socket is kept alive by a "ping" every 25 s (which also pings
// the shared sockets and closes silent ones) and reopened through the next
// family load after 10, 20, 40, 80, then 120 s; a shared socket is reopened
// after 15 s while its family is still among the shared ones. All waits
// follow timings(). The sockets, timers and back-off are the channel's
// own; close() ends them all for good.
//
// Every function runs on the event loop; none of them throws unless it
// says so.
class FamilyRealtimeChannel : public QObject {
    Q_OBJECT
public:
    // `client` must outlive the channel.
    explicit FamilyRealtimeChannel(ServiceClient &client, QObject *parent = nullptr);
    ~FamilyRealtimeChannel() override;

    RealtimeTimings &timings() { return m_timings; }
    const RealtimeTimings &timings() const { return m_timings; }

    // The family load a retry or a reconnect runs; it reopens the own socket
    // and reconciles the shared ones at its end.
    void setFamilyLoader(std::function<QCoro::Task<>()> load);
    // Whether anyone still follows the family; a pending retry does nothing
    // once nobody does. Unset: always.
    void setInUse(std::function<bool()> inUse);

    // Opens the own-family socket when none is open, listens to it and
    // starts its keep-alive; failures schedule a retry.
    QCoro::Task<> connectOwn();
    // Closes the own socket and every shared one and runs the family load;
    // runs once at a time. A failure of the load reaches the caller.
    QCoro::Task<> reconnect();
    // Forgets the own socket and its keep-alive, puts the back-off back to
    // 10 s and closes the old socket.
    void resetOwn();

    // Closes the shared sockets of families not in `families` and opens one
    // for each family that has none.
    void syncShared(const QSet<QString> &families);
    // Opens and registers the socket of one shared family; failures
    // schedule a retry.
    QCoro::Task<> openShared(QString familyId);
    // The families shared with the user as the store holds them now; a
    // shared socket's pending retry reopens only these. Unset: the families
    // of the last syncShared.
    void setSharedFamiliesSource(std::function<QSet<QString>()> source);
    void closeShared(const QString &familyId);
    void closeAllShared();

    // Closes every socket, stops every timer and pending retry; afterwards
    // nothing opens again. Idempotent.
    void close();
    bool isClosed() const { return m_closed; }

    // Handles one frame as if it had come from the socket of `family`
    // (none: the own family): parsed once, emitted as its typed event.
    void receiveFrame(const QString &frame, const std::optional<QString> &family = std::nullopt);
    // Emits the signal of one event.
    void deliver(const RealtimeEvent &event);

    // What the channel holds, for the live-session sender and the tests.
    QWebSocket *ownSocket() const { return m_ownSocket; }
    QWebSocket *sharedSocket(const QString &familyId) const { return m_sharedSockets.value(familyId); }
    QList<QString> sharedFamilies() const { return m_sharedSockets.keys(); }
    bool hasKeepAlive() const { return m_keepAliveTimer; }
    QDateTime lastOwnMessageAt() const { return m_lastOwnMessageAt; }
    const QHash<QString, QDateTime> &sharedLastMessageAt() const { return m_sharedLastMessageAt; }
    int retryDelaySeconds() const { return m_retryDelaySeconds; }
    // The wait before the next attempt of the own socket, for the tests.
    void setRetryDelaySeconds(int seconds) { m_retryDelaySeconds = seconds; }
    bool retryScheduled() const { return m_retryScheduled; }
    bool reconnectBusy() const { return m_reconnectBusy; }

Q_SIGNALS:
    void deviceStatus(const DeviceStatusEvent &event);
    void devicePushed(const DevicePushEvent &event);
    void deviceRemoved(const DeviceRemovedEvent &event);
    void location(const LocationEvent &event);
    void tvLink(const TvLinkEvent &event);
    void request(const RequestEvent &event);
    void chatMessage(const ChatMessageEvent &event);
    void membershipChanged(const MembershipChangedEvent &event);
    void invitationsChanged(const InvitationsChangedEvent &event);
    void screenshots(const ScreenshotEvent &event);
    void liveSession(const LiveSessionEvent &event); // "rc" / "rcLog"
    void dial(const DialEvent &event);
    void groupCall(const GroupCallEvent &event);
    void groupsChanged(const GroupsChangedEvent &event);
    void groupChat(const GroupChatEvent &event);
    // Every second keep-alive tick (50 s): shown ages may have moved on.
    void keepAliveTick();

private:
    struct KeepAliveTick;

    ServiceClient &m_client;
    RealtimeTimings m_timings;
    std::function<QCoro::Task<>()> m_loadFamily;
    std::function<bool()> m_inUse;
    std::function<QSet<QString>()> m_sharedFamiliesSource;
    QPointer<QWebSocket> m_ownSocket;
    RealtimeSubscription m_ownSubscription;
    QPointer<QTimer> m_keepAliveTimer;
    QDateTime m_lastOwnMessageAt;
    int m_retryDelaySeconds = RealtimeTimings::firstRetrySeconds;
    bool m_retryScheduled = false;
    bool m_reconnectBusy = false;
    QHash<QString, QPointer<QWebSocket>> m_sharedSockets;
    std::map<QString, RealtimeSubscription> m_sharedSubscriptions;
    QHash<QString, QDateTime> m_sharedLastMessageAt;
    QSet<QString> m_sharedFamilies; // the families the last syncShared wanted
    bool m_closed = false;

    void startKeepAlive(QWebSocket *socket);
    void cancelKeepAlive();
    void keepAlivePing(KeepAliveTick &tick);
    void scheduleRetry(QWebSocket *socket = nullptr, bool resetDelay = false);
    void scheduleSharedRetry(const QString &familyId, QWebSocket *socket = nullptr);
    void startFamilyLoad();
    bool inUse() const { return !m_inUse || m_inUse(); }
};
