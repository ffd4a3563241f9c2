#pragma once

#include <QString>

#include <QCoroTask>

#include <chrono>

class QWebSocket;

// Frame limits of the family realtime sockets. A real event is a few KiB;
// a text message above kRealtimeMessageLimit characters is dropped
// unread while the socket stays open. Qt itself refuses frames and
// messages above kRealtimeProtocolLimit bytes (it closes the connection
// with 1009 "too big", and the channel reconnects), so nothing near memory
// exhaustion is ever buffered.
inline constexpr qsizetype kRealtimeMessageLimit = 1024 * 1024;
inline constexpr quint64 kRealtimeProtocolLimit = 16 * 1024 * 1024;

// Applies the protocol limits to a new realtime socket.
void limitRealtimeSocket(QWebSocket *socket);

// Adds one text message to the socket's outgoing side. A socket that is
// still connecting sends it once the handshake is done; a closed or
// closing socket fails (false).
bool realtimeSocketSend(QWebSocket *socket, const QString &text);

// Readiness of a socket: true once its handshake has succeeded; false
// when the handshake fails, the socket goes away or `timeout` passes.
QCoro::Task<bool> waitSocketReady(QWebSocket *socket, std::chrono::milliseconds timeout);

// Closes the socket and releases it; never fails. The caller has already
// cancelled its subscription.
void closeSocketQuietly(QWebSocket *socket);
