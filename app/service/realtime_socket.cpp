#include "app/service/realtime_socket.h"

#include <QPointer>
#include <QTimer>
#include <QWebSocket>

#include <QCoroSignal>

namespace {

// Qt 6.4 names the failure signal error(), like the getter.
const auto kSocketError = qOverload<QAbstractSocket::SocketError>(&QWebSocket::error);

// Settles once with the outcome of a readiness wait.
class ReadyWaiter : public QObject {
    Q_OBJECT
public:
    void settle(bool ready)
    {
        if (m_settled)
            return;
        m_settled = true;
        Q_EMIT settled(ready);
    }
Q_SIGNALS:
    void settled(bool ready);

private:
    bool m_settled = false;
};

} // namespace

void limitRealtimeSocket(QWebSocket *socket)
{
    socket->setMaxAllowedIncomingFrameSize(kRealtimeProtocolLimit);
    socket->setMaxAllowedIncomingMessageSize(kRealtimeProtocolLimit);
}

bool realtimeSocketSend(QWebSocket *socket, const QString &text)
{
    if (!socket)
        return false;
    switch (socket->state()) {
    case QAbstractSocket::ConnectedState:
        socket->sendTextMessage(text);
        return true;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        QObject::connect(
            socket, &QWebSocket::connected, socket, [socket, text] { socket->sendTextMessage(text); },
            Qt::SingleShotConnection);
        return true;
    default:
        return false;
    }
}

QCoro::Task<bool> waitSocketReady(QWebSocket *socket, std::chrono::milliseconds timeout)
{
    if (!socket)
        co_return false;
    switch (socket->state()) {
    case QAbstractSocket::ConnectedState:
        co_return true;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        break;
    default:
        co_return false;
    }
    // Heap-held and released later: the waiter's own queued signal resumes us.
    auto *waiter = new ReadyWaiter;
    QObject::connect(socket, &QWebSocket::connected, waiter, [waiter] { waiter->settle(true); });
    QObject::connect(socket, &QWebSocket::disconnected, waiter, [waiter] { waiter->settle(false); });
    QObject::connect(socket, kSocketError, waiter, [waiter] { waiter->settle(false); });
    QObject::connect(socket, &QObject::destroyed, waiter, [waiter] { waiter->settle(false); });
    QTimer::singleShot(timeout, waiter, [waiter] { waiter->settle(false); });
    const bool ready = co_await qCoro(waiter, &ReadyWaiter::settled);
    waiter->deleteLater();
    co_return ready;
}

void closeSocketQuietly(QWebSocket *socket)
{
    if (!socket)
        return;
    // Released once the close handshake ends, or after a short grace.
    QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(std::chrono::seconds(2), socket, &QObject::deleteLater);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->close();
}

#include "realtime_socket.moc"
