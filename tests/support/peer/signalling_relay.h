#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

namespace peer {

// The test's end of the signalling path to a child peer in another process
// (a browser page or the child-peer program): a WebSocket server on
// 127.0.0.1 that takes one child and carries JSON messages both ways.
class SignallingRelay : public QObject {
    Q_OBJECT
public:
    explicit SignallingRelay(QObject *parent = nullptr);

    QUrl url() const;
    bool childConnected() const { return m_child && m_child->isValid(); }
    void send(const QJsonObject &message);

Q_SIGNALS:
    void message(const QJsonObject &message);
    void childArrived();
    void childLeft();

private:
    QWebSocketServer m_server;
    QPointer<QWebSocket> m_child;
    QList<QJsonObject> m_queued; // sent before the child connected
};

} // namespace peer
