/*
 * Listens on a loopback port, takes one socket at a time as the child and turns its text frames
 * into JSON signals. Messages sent before a child is there wait in a queue.
 */
#include "tests/support/peer/signalling_relay.h"

#include <QJsonDocument>

namespace peer {

SignallingRelay::SignallingRelay(QObject *parent)
    : QObject(parent), m_server(QStringLiteral("signalling"), QWebSocketServer::NonSecureMode)
{
    // Port 0 lets the system pick a free port, which url() reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
        QWebSocket *socket = m_server.nextPendingConnection();
        if (m_child) {
            socket->close();
            socket->deleteLater();
            return;
        }
        socket->setParent(this);
        m_child = socket;
        connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) {
            Q_EMIT message(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        connect(socket, &QWebSocket::disconnected, this, &SignallingRelay::childLeft);
        // m_child is already set, so send() writes to the socket instead of queueing again. Queued
        // messages go out in order, before childArrived.
        for (const QJsonObject &m : std::exchange(m_queued, {}))
            send(m);
        Q_EMIT childArrived();
    });
}

QUrl SignallingRelay::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(m_server.serverPort()));
}

void SignallingRelay::send(const QJsonObject &message)
{
    if (!m_child) {
        m_queued << message;
        return;
    }
    m_child->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

} // namespace peer
