#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class AppStateStore;
class QWebSocket;
class ServiceClient;

// The family realtime channel: one WebSocket to the signed-in user's own
// family and one to each family shared with the user, at
// "/v1/family/ws?token=..&caps=installedSig[&family=..]". Frames go to
// dispatchFamilyEvent(); the channel's state lives in the store's fields.
// The own socket is kept alive by a "ping" every 25 s (which also pings
// the shared sockets and closes silent ones) and reopened through the next
// family load after 10, 20, 40, 80, then 120 s; a shared socket is reopened
// after 15 s while its membership lasts. All waits follow
// store.realtimeTimings.
//
// Every function runs on the event loop; none of them throws.

// Starts a socket to the family service (own family without familyId).
// Returns at once; readiness comes later. Throws when the token provider
// does. The caller owns the socket.
QCoro::Task<QWebSocket *> openFamilySocket(const ServiceClient &client, std::optional<QString> familyId = std::nullopt);

// Opens the own-family socket when none is open, listens to it and starts
// its keep-alive; failures schedule a retry.
QCoro::Task<> connectFamilyRealtime(AppStateStore &store);

// (Re)starts the 25-second keep-alive timer of the own socket.
void startKeepAlive(AppStateStore &store, QWebSocket *socket);

// Reacts to a failed or closed own socket: forgets it and, unless one is
// already waiting, schedules a family load after the current back-off.
void scheduleRealtimeRetry(AppStateStore &store, QWebSocket *socket = nullptr, bool resetDelay = false);

// Closes every socket and reloads the family; runs once at a time. A
// failure of the reload reaches the caller.
QCoro::Task<> reconnectRealtime(AppStateStore &store);

// Closes the shared sockets whose family is no longer among the
// memberships and opens one for each membership that has none.
void syncSharedFamilySockets(AppStateStore &store);

// Opens and registers the socket of one shared family; failures schedule a
// retry.
QCoro::Task<> openSharedFamilySocket(AppStateStore &store, QString familyId);

// Drops one shared socket with its subscription and arrival time.
void closeSharedFamilySocket(AppStateStore &store, const QString &familyId);
// closeSharedFamilySocket for every shared family.
void closeSharedFamilySockets(AppStateStore &store);

// Cancels the own subscription and keep-alive, forgets the own socket,
// puts the back-off back to 10 s and closes the old socket.
void resetOwnFamilySocket(AppStateStore &store);

// Reacts to a failed or closed shared socket: closes it and reopens it
// 15 s later while the family is still shared with the user.
void scheduleSharedFamilyRetry(AppStateStore &store, const QString &familyId, QWebSocket *socket = nullptr);
