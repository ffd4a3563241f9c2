#include "app/service/family_realtime_channel.h"

#include "app/service/app_state_store.h"
#include "app/service/detached_task.h"
#include "app/service/family_event_dispatch.h"
#include "app/service/family_operations.h"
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

// The state one running keep-alive timer keeps between its ticks.
struct KeepAliveTick {
    QWebSocket *socket = nullptr; // compared only, never used
    int count = 0;
    QDateTime lastTick;
};

void cancelKeepAlive(AppStateStore &store)
{
    if (store.keepAliveTimer) {
        store.keepAliveTimer->stop();
        store.keepAliveTimer->deleteLater();
    }
    store.keepAliveTimer = nullptr;
}

void keepAlivePing(AppStateStore &store, KeepAliveTick &tick)
{
    if (!store.ownFamilySocket || store.ownFamilySocket.data() != tick.socket)
        return;
    const RealtimeTimings &timings = store.realtimeTimings;
    const QDateTime now = timings.now();
    const bool stalled = timings.longerThan(tick.lastTick, now, RealtimeTimings::stalledTickSeconds);
    tick.lastTick = now;
    if (stalled || timings.longerThan(store.lastOwnMessageAt, now, RealtimeTimings::silenceSeconds)) {
        qCInfo(lcRealtime) << (stalled ? "keep-alive held up: reconnecting" : "own socket silent: reconnecting");
        startDetached(reconnectRealtime(store));
        return;
    }
    tick.count += 1;
    if (tick.count % 2 == 0) {
        QPointer<AppStateStore> guard(&store);
        store.notify();
        if (!guard || store.isDisposed())
            return;
    }
    QWebSocket *own = store.ownFamilySocket;
    if (own && own == tick.socket && !realtimeSocketSend(own, kPing))
        scheduleRealtimeRetry(store, own, true);

    bool changed = false;
    const auto families = store.sharedFamilySockets.keys();
    for (const QString &familyId : families) {
        const auto at = store.sharedLastMessageAt.constFind(familyId);
        const bool silent = at != store.sharedLastMessageAt.constEnd()
            && timings.longerThan(*at, now, RealtimeTimings::silenceSeconds);
        if (silent || !realtimeSocketSend(store.sharedFamilySockets.value(familyId), kPing)) {
            closeSharedFamilySocket(store, familyId);
            changed = true;
        }
    }
    if (changed)
        startDetached(loadFamily(store));
    for (const auto &socket : std::as_const(store.sharedFamilySockets))
        realtimeSocketSend(socket, kPing);
}

} // namespace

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

QCoro::Task<> connectFamilyRealtime(AppStateStore &store)
{
    if (store.ownFamilySocket || store.isDisposed())
        co_return;
    QPointer<AppStateStore> guard(&store);
    QWebSocket *socket = nullptr;
    try {
        socket = co_await openFamilySocket(store.client);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "own socket could not be opened:" << e.what();
        if (guard)
            scheduleRealtimeRetry(store);
        co_return;
    }
    if (!guard) {
        delete socket;
        co_return;
    }
    if (store.ownFamilySocket || store.isDisposed()) {
        // An overlapping call got there first; keep its socket.
        closeSocketQuietly(socket);
        co_return;
    }
    socket->setParent(&store);
    store.ownFamilySocket = socket;
    store.lastOwnMessageAt = store.realtimeTimings.now();

    // Errors and the end are handled on the next turn of the loop: the
    // handlers close sockets, which Qt does not allow from inside its own
    // error and disconnect signals.
    RealtimeSubscription subscription;
    subscription.add(QObject::connect(socket, &QWebSocket::textMessageReceived, &store, [&store](const QString &frame) {
        store.lastOwnMessageAt = store.realtimeTimings.now();
        dispatchFamilyEvent(store, frame);
    }));
    subscription.add(QObject::connect(socket, kSocketError, &store,
                                      [&store, socket] { scheduleRealtimeRetry(store, socket); },
                                      Qt::QueuedConnection));
    subscription.add(QObject::connect(socket, &QWebSocket::disconnected, &store,
                                      [&store, socket] { scheduleRealtimeRetry(store, socket); },
                                      Qt::QueuedConnection));
    // Ready: the back-off starts again from its first step.
    subscription.add(QObject::connect(socket, &QWebSocket::connected, &store,
                                      [&store] { store.retryDelaySeconds = RealtimeTimings::firstRetrySeconds; }));
    store.ownSubscription = std::move(subscription);
    startKeepAlive(store, socket);
}

void startKeepAlive(AppStateStore &store, QWebSocket *socket)
{
    cancelKeepAlive(store);
    auto tick = std::make_shared<KeepAliveTick>();
    tick->socket = socket;
    tick->lastTick = store.realtimeTimings.now();
    auto *timer = new QTimer(&store);
    timer->setInterval(store.realtimeTimings.wait(RealtimeTimings::keepAliveSeconds));
    QObject::connect(timer, &QTimer::timeout, &store, [&store, tick] { keepAlivePing(store, *tick); });
    store.keepAliveTimer = timer;
    timer->start();
}

void scheduleRealtimeRetry(AppStateStore &store, QWebSocket *socket, bool resetDelay)
{
    if (socket && store.ownFamilySocket && store.ownFamilySocket.data() != socket)
        return; // a late event of a replaced socket
    store.ownSubscription.cancel();
    cancelKeepAlive(store);
    // The failed socket is only released; it has already ended or failed.
    QWebSocket *old = store.ownFamilySocket;
    store.ownFamilySocket = nullptr;
    closeSocketQuietly(old);
    if (resetDelay)
        store.retryDelaySeconds = RealtimeTimings::firstRetrySeconds;
    if (store.retryScheduled)
        return;
    store.retryScheduled = true;
    const int wait = store.retryDelaySeconds;
    store.retryDelaySeconds =
        std::clamp(wait * 2, int(RealtimeTimings::firstRetrySeconds), int(RealtimeTimings::maxRetrySeconds));
    qCInfo(lcRealtime) << "own socket lost; next attempt in" << wait << "s";
    QTimer::singleShot(store.realtimeTimings.wait(wait), &store, [&store] {
        store.retryScheduled = false;
        if (store.hasObservers() && !store.isDisposed())
            startDetached(loadFamily(store));
    });
}

QCoro::Task<> reconnectRealtime(AppStateStore &store)
{
    if (store.reconnectBusy)
        co_return;
    store.reconnectBusy = true;
    resetOwnFamilySocket(store);
    closeSharedFamilySockets(store);

    QPointer<AppStateStore> guard(&store);
    try {
        co_await loadFamily(store);
    } catch (...) {
        if (guard)
            store.reconnectBusy = false;
        throw;
    }
    if (guard)
        store.reconnectBusy = false;
}

void syncSharedFamilySockets(AppStateStore &store)
{
    if (store.isDisposed())
        return;
    QSet<QString> wanted;
    for (const FamilyMembership &m : std::as_const(store.memberships))
        wanted.insert(m.familyId);
    const auto open = store.sharedFamilySockets.keys();
    for (const QString &familyId : open) {
        if (!wanted.contains(familyId))
            closeSharedFamilySocket(store, familyId);
    }
    for (const QString &familyId : std::as_const(wanted)) {
        if (!store.sharedFamilySockets.contains(familyId))
            startDetached(openSharedFamilySocket(store, familyId));
    }
}

QCoro::Task<> openSharedFamilySocket(AppStateStore &store, QString familyId)
{
    if (store.isDisposed())
        co_return;
    QPointer<AppStateStore> guard(&store);
    QWebSocket *socket = nullptr;
    try {
        socket = co_await openFamilySocket(store.client, familyId);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "shared socket could not be opened:" << e.what();
        if (guard)
            scheduleSharedFamilyRetry(store, familyId);
        co_return;
    }
    if (!guard) {
        delete socket;
        co_return;
    }
    if (store.isDisposed() || store.sharedFamilySockets.contains(familyId)) {
        closeSocketQuietly(socket);
        co_return;
    }
    socket->setParent(&store);
    store.sharedFamilySockets.insert(familyId, socket);
    store.sharedLastMessageAt.insert(familyId, store.realtimeTimings.now());

    RealtimeSubscription subscription;
    subscription.add(QObject::connect(socket, &QWebSocket::textMessageReceived, &store,
                                      [&store, familyId](const QString &frame) {
                                          store.sharedLastMessageAt.insert(familyId, store.realtimeTimings.now());
                                          dispatchFamilyEvent(store, frame, familyId);
                                      }));
    subscription.add(QObject::connect(socket, kSocketError, &store,
                                      [&store, familyId, socket] { scheduleSharedFamilyRetry(store, familyId, socket); },
                                      Qt::QueuedConnection));
    subscription.add(QObject::connect(socket, &QWebSocket::disconnected, &store,
                                      [&store, familyId, socket] { scheduleSharedFamilyRetry(store, familyId, socket); },
                                      Qt::QueuedConnection));
    store.sharedFamilySubscriptions.insert_or_assign(familyId, std::move(subscription));
}

void closeSharedFamilySocket(AppStateStore &store, const QString &familyId)
{
    store.sharedLastMessageAt.remove(familyId);
    if (auto it = store.sharedFamilySubscriptions.find(familyId); it != store.sharedFamilySubscriptions.end()) {
        it->second.cancel();
        store.sharedFamilySubscriptions.erase(it);
    }
    closeSocketQuietly(store.sharedFamilySockets.take(familyId));
}

void closeSharedFamilySockets(AppStateStore &store)
{
    const auto families = store.sharedFamilySockets.keys();
    for (const QString &familyId : families)
        closeSharedFamilySocket(store, familyId);
}

void resetOwnFamilySocket(AppStateStore &store)
{
    store.ownSubscription.cancel();
    cancelKeepAlive(store);
    QWebSocket *old = store.ownFamilySocket;
    store.ownFamilySocket = nullptr;
    store.retryDelaySeconds = RealtimeTimings::firstRetrySeconds;
    closeSocketQuietly(old);
}

void scheduleSharedFamilyRetry(AppStateStore &store, const QString &familyId, QWebSocket *socket)
{
    if (socket && store.sharedFamilySockets.value(familyId).data() != socket)
        return;
    closeSharedFamilySocket(store, familyId);
    qCInfo(lcRealtime) << "shared socket lost; next attempt in" << RealtimeTimings::sharedRetrySeconds << "s";
    QTimer::singleShot(store.realtimeTimings.wait(RealtimeTimings::sharedRetrySeconds), &store, [&store, familyId] {
        const bool stillShared = std::any_of(store.memberships.cbegin(), store.memberships.cend(),
                                             [&](const FamilyMembership &m) { return m.familyId == familyId; });
        if (store.hasObservers() && !store.isDisposed() && stillShared && !store.sharedFamilySockets.contains(familyId))
            startDetached(openSharedFamilySocket(store, familyId));
    });
}
