/*
 * Keeps a Peer for each upgraded WebSocket and uses that list for routing and counting.
 * takeConnection() feeds an accepted socket to a QWebSocketServer that does no listening here; its
 * newConnection signal leads to onNewConnection(), which files the socket under its family and
 * wires its signals. Outgoing frames pass through send(), while incoming ones land in mFrames
 * before frameReceived is emitted. The QPointer in a Peer turns null when its socket dies, so the
 * loops test it first.
 */
#include "tests/support/family/family_realtime.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

FamilyRealtimeDouble::FamilyRealtimeDouble(QObject *parent)
    : QObject(parent), mServer(new QWebSocketServer(QStringLiteral("family-double"), QWebSocketServer::NonSecureMode, this))
{
    connect(mServer, &QWebSocketServer::newConnection, this, &FamilyRealtimeDouble::onNewConnection);
}

FamilyRealtimeDouble::~FamilyRealtimeDouble()
{
    // abort() can emit disconnected at once. Without disconnect(this) before it, the lambda would
    // edit mPeers during this loop and emit signals from an object being destroyed.
    for (const Peer &peer : std::as_const(mPeers)) {
        if (peer.socket) {
            peer.socket->disconnect(this);
            peer.socket->abort();
        }
    }
}

void FamilyRealtimeDouble::takeConnection(QTcpSocket *socket)
{
    mServer->handleConnection(socket);
}

void FamilyRealtimeDouble::onNewConnection()
{
    while (mServer->hasPendingConnections()) {
        QWebSocket *socket = mServer->nextPendingConnection();
        socket->setParent(this);
        const QUrlQuery query(socket->requestUrl());
        // Without a "family" query this is the empty string, the key under which the own family is
        // filed.
        const QString family = query.queryItemValue(QStringLiteral("family"), QUrl::FullyDecoded);
        mPeers.append({socket, family});
        mQueries.append(query);

        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket, family](const QString &text) {
            mFrames.append({family, text});
            if (text == QLatin1String("ping") && mAnswerPing)
                socket->sendTextMessage(QStringLiteral("pong"));
            Q_EMIT frameReceived(text);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            mPeers.removeIf([socket](const Peer &p) { return p.socket == socket || !p.socket; });
            socket->deleteLater();
            Q_EMIT socketDisconnected();
        });
        Q_EMIT socketConnected(query);
    }
}

// With two sockets of the own family and one of "fam-2", a call without a family returns 2 and a
// call with "fam-2" returns 1.
int FamilyRealtimeDouble::send(const QString &text, const std::optional<QString> &family)
{
    int sent = 0;
    for (const Peer &peer : std::as_const(mPeers)) {
        if (!peer.socket || peer.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        if (peer.family != family.value_or(QString()))
            continue;
        peer.socket->sendTextMessage(text);
        ++sent;
    }
    return sent;
}

int FamilyRealtimeDouble::push(const QJsonObject &frame, const std::optional<QString> &family)
{
    return send(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)), family);
}

int FamilyRealtimeDouble::pushText(const QString &text, const std::optional<QString> &family)
{
    return send(text, family);
}

int FamilyRealtimeDouble::connectedCount() const
{
    int count = 0;
    for (const Peer &peer : mPeers)
        count += peer.socket && peer.socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return count;
}

// Passing std::nullopt counts the own family, unlike the overload without arguments, which counts
// all families together.
int FamilyRealtimeDouble::connectedCount(const std::optional<QString> &family) const
{
    int count = 0;
    for (const Peer &peer : mPeers) {
        if (peer.socket && peer.socket->state() == QAbstractSocket::ConnectedState
            && peer.family == family.value_or(QString()))
            ++count;
    }
    return count;
}

void FamilyRealtimeDouble::dropAll()
{
    // Walks a copy because abort() can run the disconnected lambda, which removes entries from
    // mPeers.
    const QList<Peer> peers = mPeers;
    for (const Peer &peer : peers) {
        if (peer.socket)
            peer.socket->abort();
    }
}

QList<FamilyRealtimeDouble::Frame> FamilyRealtimeDouble::receivedMessages() const
{
    QList<Frame> messages;
    for (const Frame &frame : mFrames) {
        if (frame.text != QLatin1String("ping"))
            messages.append(frame);
    }
    return messages;
}

void FamilyRealtimeDouble::clearRecords()
{
    // Only the history goes; open sockets stay in mPeers and are still counted.
    mQueries.clear();
    mFrames.clear();
}
