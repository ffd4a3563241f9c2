#include "app/service/family_realtime_channel.h"

#include "app/service/detached_task.h"
#include "app/service/family_event_dispatch.h"
#include "app/service/realtime_log.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_client.h"
#include "app/service/service_http_client.h"
#include "app/service/service_url.h"

#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <memory>

namespace {

// Qt 6.4 names the failure signal error(), like the getter.
const auto kSocketError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);

const QString kPing = QStringLiteral("ping");

} // namespace

// The state one running keep-alive timer keeps between its ticks.
struct FamilyRealtimeChannel::KeepAliveTick {
    QWebSocket *socket = nullptr; // compared only, never used
    int count = 0;
    QDateTime lastTick;
};

QCoro::Task<QWebSocket *> openFamilySocket(const ServiceClient &client, std::optional<QString> familyId)
{
    const TokenProvider provider = client.tokenProvider();
    const std::optional<QString> token = co_await provider();
    ServiceQuery query{{QStringLiteral("token"), token.value_or(QString())},
                       {QStringLiteral("caps"), QStringLiteral("installedSig")}};
    if (familyId)
        query.insert(QStringLiteral("family"), *familyId);
    QUrl url = serviceUri(QStringLiteral("/v1/family/ws"), query);
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));

    auto *socket = new QWebSocket;
    createServiceHttpClient(url)->configureSocket(*socket);
    limitRealtimeSocket(socket);
    // A failure Qt reports before the caller listens (only for an address
    // it cannot use) leaves the socket unconnected: the first keep-alive
    // "ping" then fails and schedules the retry.
    socket->open(url);
    co_return socket;
}

FamilyRealtimeChannel::FamilyRealtimeChannel(ServiceClient &client, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_lastOwnMessageAt(QDateTime::currentDateTimeUtc())
{
}

FamilyRealtimeChannel::~FamilyRealtimeChannel()
{
    close();
}

void FamilyRealtimeChannel::setFamilyLoader(std::function<QCoro::Task<>()> load)
{
    m_loadFamily = std::move(load);
}

void FamilyRealtimeChannel::setInUse(std::function<bool()> inUse)
{
    m_inUse = std::move(inUse);
}

void FamilyRealtimeChannel::setSharedFamiliesSource(std::function<QSet<QString>()> source)
{
    m_sharedFamiliesSource = std::move(source);
}

void FamilyRealtimeChannel::startFamilyLoad()
{
    if (m_loadFamily && !m_closed)
        startDetached(m_loadFamily());
}

void FamilyRealtimeChannel::receiveFrame(const QString &frame, const std::optional<QString> &family)
{
    if (const auto event = parseFamilyEvent(frame, family))
        deliver(*event);
}

void FamilyRealtimeChannel::deliver(const RealtimeEvent &event)
{
    std::visit(
        [this](const auto &e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, DeviceStatusEvent>)
                Q_EMIT deviceStatus(e);
            else if constexpr (std::is_same_v<E, DevicePushEvent>)
                Q_EMIT devicePushed(e);
            else if constexpr (std::is_same_v<E, DeviceRemovedEvent>)
                Q_EMIT deviceRemoved(e);
            else if constexpr (std::is_same_v<E, LocationEvent>)
                Q_EMIT location(e);
            else if constexpr (std::is_same_v<E, TvLinkEvent>)
                Q_EMIT tvLink(e);
            else if constexpr (std::is_same_v<E, RequestEvent>)
                Q_EMIT request(e);
            else if constexpr (std::is_same_v<E, ChatMessageEvent>)
                Q_EMIT chatMessage(e);
            else if constexpr (std::is_same_v<E, MembershipChangedEvent>)
                Q_EMIT membershipChanged(e);
            else if constexpr (std::is_same_v<E, InvitationsChangedEvent>)
                Q_EMIT invitationsChanged(e);
            else if constexpr (std::is_same_v<E, ScreenshotEvent>)
                Q_EMIT screenshots(e);
            else if constexpr (std::is_same_v<E, LiveSessionEvent>)
                Q_EMIT liveSession(e);
            else if constexpr (std::is_same_v<E, DialEvent>)
                Q_EMIT dial(e);
            else if constexpr (std::is_same_v<E, GroupCallEvent>)
                Q_EMIT groupCall(e);
            else if constexpr (std::is_same_v<E, GroupsChangedEvent>)
                Q_EMIT groupsChanged(e);
            else {
                static_assert(std::is_same_v<E, GroupChatEvent>, "an event without its signal");
                Q_EMIT groupChat(e);
            }
        },
        event);
}

void FamilyRealtimeChannel::cancelKeepAlive()
{
    if (m_keepAliveTimer) {
        m_keepAliveTimer->stop();
        m_keepAliveTimer->deleteLater();
    }
    m_keepAliveTimer = nullptr;
}

void FamilyRealtimeChannel::keepAlivePing(KeepAliveTick &tick)
{
    if (!m_ownSocket || m_ownSocket.data() != tick.socket)
        return;
    const QDateTime now = m_timings.now();
    const bool stalled = m_timings.longerThan(tick.lastTick, now, RealtimeTimings::stalledTickSeconds);
    tick.lastTick = now;
    if (stalled || m_timings.longerThan(m_lastOwnMessageAt, now, RealtimeTimings::silenceSeconds)) {
        qCInfo(lcRealtime) << (stalled ? "keep-alive held up: reconnecting" : "own socket silent: reconnecting");
        startDetached(reconnect());
        return;
    }
    tick.count += 1;
    if (tick.count % 2 == 0) {
        QPointer<FamilyRealtimeChannel> guard(this);
        Q_EMIT keepAliveTick();
        if (!guard || m_closed)
            return;
    }
    QWebSocket *own = m_ownSocket;
    if (own && own == tick.socket && !realtimeSocketSend(own, kPing))
        scheduleRetry(own, true);

    bool changed = false;
    const auto families = m_sharedSockets.keys();
    for (const QString &familyId : families) {
        const auto at = m_sharedLastMessageAt.constFind(familyId);
        const bool silent = at != m_sharedLastMessageAt.constEnd()
            && m_timings.longerThan(*at, now, RealtimeTimings::silenceSeconds);
        if (silent || !realtimeSocketSend(m_sharedSockets.value(familyId), kPing)) {
            closeShared(familyId);
            changed = true;
        }
    }
    if (changed)
        startFamilyLoad();
    for (const auto &socket : std::as_const(m_sharedSockets))
        realtimeSocketSend(socket, kPing);
}

QCoro::Task<> FamilyRealtimeChannel::connectOwn()
{
    if (m_ownSocket || m_closed)
        co_return;
    QPointer<FamilyRealtimeChannel> guard(this);
    QWebSocket *socket = nullptr;
    try {
        socket = co_await openFamilySocket(m_client);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "own socket could not be opened:" << e.what();
        if (guard)
            scheduleRetry();
        co_return;
    }
    if (!guard) {
        delete socket;
        co_return;
    }
    if (m_ownSocket || m_closed) {
        // An overlapping call got there first; keep its socket.
        closeSocketQuietly(socket);
        co_return;
    }
    socket->setParent(this);
    m_ownSocket = socket;
    m_lastOwnMessageAt = m_timings.now();

    // Errors and the end are handled on the next turn of the loop: the
    // handlers close sockets, which Qt does not allow from inside its own
    // error and disconnect signals.
    RealtimeSubscription subscription;
    subscription.add(connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &frame) {
        m_lastOwnMessageAt = m_timings.now();
        receiveFrame(frame, std::nullopt);
    }));
    subscription.add(connect(socket, kSocketError, this, [this, socket] { scheduleRetry(socket); }, Qt::QueuedConnection));
    subscription.add(
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { scheduleRetry(socket); }, Qt::QueuedConnection));
    // Ready: the back-off starts again from its first step.
    subscription.add(connect(socket, &QWebSocket::connected, this,
                             [this] { m_retryDelaySeconds = RealtimeTimings::firstRetrySeconds; }));
    m_ownSubscription = std::move(subscription);
    startKeepAlive(socket);
}

void FamilyRealtimeChannel::startKeepAlive(QWebSocket *socket)
{
    cancelKeepAlive();
    auto tick = std::make_shared<KeepAliveTick>();
    tick->socket = socket;
    tick->lastTick = m_timings.now();
    auto *timer = new QTimer(this);
    timer->setInterval(m_timings.wait(RealtimeTimings::keepAliveSeconds));
    connect(timer, &QTimer::timeout, this, [this, tick] { keepAlivePing(*tick); });
    m_keepAliveTimer = timer;
    timer->start();
}

void FamilyRealtimeChannel::scheduleRetry(QWebSocket *socket, bool resetDelay)
{
    if (socket && m_ownSocket && m_ownSocket.data() != socket)
        return; // a late event of a replaced socket
    m_ownSubscription.cancel();
    cancelKeepAlive();
    // The failed socket is only released; it has already ended or failed.
    QWebSocket *old = m_ownSocket;
    m_ownSocket = nullptr;
    closeSocketQuietly(old);
    if (resetDelay)
        m_retryDelaySeconds = RealtimeTimings::firstRetrySeconds;
    if (m_retryScheduled || m_closed)
        return;
    m_retryScheduled = true;
    const int wait = m_retryDelaySeconds;
    m_retryDelaySeconds =
        std::clamp(wait * 2, int(RealtimeTimings::firstRetrySeconds), int(RealtimeTimings::maxRetrySeconds));
    qCInfo(lcRealtime) << "own socket lost; next attempt in" << wait << "s";
    QTimer::singleShot(m_timings.wait(wait), this, [this] {
        m_retryScheduled = false;
        if (inUse())
            startFamilyLoad();
    });
}

QCoro::Task<> FamilyRealtimeChannel::reconnect()
{
    if (m_reconnectBusy || m_closed)
        co_return;
    m_reconnectBusy = true;
    resetOwn();
    closeAllShared();

    QPointer<FamilyRealtimeChannel> guard(this);
    try {
        if (m_loadFamily)
            co_await m_loadFamily();
    } catch (...) {
        if (guard)
            m_reconnectBusy = false;
        throw;
    }
    if (guard)
        m_reconnectBusy = false;
}

void FamilyRealtimeChannel::syncShared(const QSet<QString> &families)
{
    if (m_closed)
        return;
    m_sharedFamilies = families;
    const auto open = m_sharedSockets.keys();
    for (const QString &familyId : open) {
        if (!families.contains(familyId))
            closeShared(familyId);
    }
    for (const QString &familyId : families) {
        if (!m_sharedSockets.contains(familyId))
            startDetached(openShared(familyId));
    }
}

QCoro::Task<> FamilyRealtimeChannel::openShared(QString familyId)
{
    if (m_closed)
        co_return;
    QPointer<FamilyRealtimeChannel> guard(this);
    QWebSocket *socket = nullptr;
    try {
        socket = co_await openFamilySocket(m_client, familyId);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "shared socket could not be opened:" << e.what();
        if (guard)
            scheduleSharedRetry(familyId);
        co_return;
    }
    if (!guard) {
        delete socket;
        co_return;
    }
    if (m_closed || m_sharedSockets.contains(familyId)) {
        closeSocketQuietly(socket);
        co_return;
    }
    socket->setParent(this);
    m_sharedSockets.insert(familyId, socket);
    m_sharedLastMessageAt.insert(familyId, m_timings.now());

    RealtimeSubscription subscription;
    subscription.add(connect(socket, &QWebSocket::textMessageReceived, this, [this, familyId](const QString &frame) {
        m_sharedLastMessageAt.insert(familyId, m_timings.now());
        receiveFrame(frame, familyId);
    }));
    subscription.add(connect(socket, kSocketError, this,
                             [this, familyId, socket] { scheduleSharedRetry(familyId, socket); }, Qt::QueuedConnection));
    subscription.add(connect(socket, &QWebSocket::disconnected, this,
                             [this, familyId, socket] { scheduleSharedRetry(familyId, socket); }, Qt::QueuedConnection));
    m_sharedSubscriptions.insert_or_assign(familyId, std::move(subscription));
}

void FamilyRealtimeChannel::closeShared(const QString &familyId)
{
    m_sharedLastMessageAt.remove(familyId);
    if (auto it = m_sharedSubscriptions.find(familyId); it != m_sharedSubscriptions.end()) {
        it->second.cancel();
        m_sharedSubscriptions.erase(it);
    }
    closeSocketQuietly(m_sharedSockets.take(familyId));
}

void FamilyRealtimeChannel::closeAllShared()
{
    const auto families = m_sharedSockets.keys();
    for (const QString &familyId : families)
        closeShared(familyId);
}

void FamilyRealtimeChannel::resetOwn()
{
    m_ownSubscription.cancel();
    cancelKeepAlive();
    QWebSocket *old = m_ownSocket;
    m_ownSocket = nullptr;
    m_retryDelaySeconds = RealtimeTimings::firstRetrySeconds;
    closeSocketQuietly(old);
}

void FamilyRealtimeChannel::scheduleSharedRetry(const QString &familyId, QWebSocket *socket)
{
    if (socket && m_sharedSockets.value(familyId).data() != socket)
        return;
    closeShared(familyId);
    if (m_closed)
        return;
    qCInfo(lcRealtime) << "shared socket lost; next attempt in" << RealtimeTimings::sharedRetrySeconds << "s";
    QTimer::singleShot(m_timings.wait(RealtimeTimings::sharedRetrySeconds), this, [this, familyId] {
        if (m_closed || !inUse() || m_sharedSockets.contains(familyId))
            return;
        const QSet<QString> shared = m_sharedFamiliesSource ? m_sharedFamiliesSource() : m_sharedFamilies;
        if (shared.contains(familyId))
            startDetached(openShared(familyId));
    });
}

void FamilyRealtimeChannel::close()
{
    if (m_closed)
        return;
    m_closed = true;
    resetOwn();
    closeAllShared();
    m_loadFamily = nullptr;
    m_inUse = nullptr;
    m_sharedFamiliesSource = nullptr;
}
