#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

#include <optional>

class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

// The realtime side of the family-service double: WebSockets upgraded from
// the double's own TLS connections at "/v1/family/ws". It answers "ping"
// with "pong", records every frame and every socket's query ("token",
// "caps", "family") and lets tests push frames or break the sockets.
class FamilyRealtimeDouble : public QObject {
    Q_OBJECT
public:
    struct Frame {
        QString family;  // the socket's "family" query; empty for the own family
        QString text;
    };

    explicit FamilyRealtimeDouble(QObject *parent = nullptr);
    ~FamilyRealtimeDouble() override;

    // Takes over a TLS socket whose unread bytes start with the upgrade request.
    void takeConnection(QTcpSocket *socket);

    // Sends a JSON (or raw text) frame to the connected sockets of one family:
    // the own family (no "family" query) when family is none. Returns how
    // many sockets it reached.
    int push(const QJsonObject &frame, const std::optional<QString> &family = std::nullopt);
    int pushText(const QString &text, const std::optional<QString> &family = std::nullopt);

    int connectedCount() const;
    int connectedCount(const std::optional<QString> &family) const;
    // Aborts every connected socket without a closing handshake.
    void dropAll();

    // Upgrade requests are answered with 403 while refused.
    void setRefuseUpgrades(bool refuse) { mRefuseUpgrades = refuse; }
    bool refusesUpgrades() const { return mRefuseUpgrades; }
    void setAnswerPing(bool answer) { mAnswerPing = answer; }

    // Query of every socket that connected, in order.
    QList<QUrlQuery> socketQueries() const { return mQueries; }
    // Every text frame received, in order ("ping" included).
    QList<Frame> receivedFrames() const { return mFrames; }
    // Received frames other than "ping".
    QList<Frame> receivedMessages() const;
    void clearRecords();

Q_SIGNALS:
    void socketConnected(const QUrlQuery &query);
    void socketDisconnected();
    void frameReceived(const QString &text);

private:
    struct Peer {
        QPointer<QWebSocket> socket;
        QString family;
    };

    void onNewConnection();
    int send(const QString &text, const std::optional<QString> &family);

    QWebSocketServer *mServer;
    QList<Peer> mPeers;
    QList<QUrlQuery> mQueries;
    QList<Frame> mFrames;
    bool mRefuseUpgrades = false;
    bool mAnswerPing = true;
};
