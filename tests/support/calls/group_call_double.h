#pragma once

#include "tests/support/family/family_service_double.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWebSocket;
class QWebSocketServer;

// Somebody else in a group call, as the group-call double relays to it:
// a ChildPeer-like peer in this process or a browser page.
class GroupCallParticipant : public QObject {
    Q_OBJECT
public:
    GroupCallParticipant(QString peerId, QString name, QObject *parent = nullptr)
        : QObject(parent), m_peerId(std::move(peerId)), m_name(std::move(name)) {}

    const QString &peerId() const { return m_peerId; }
    const QString &name() const { return m_name; }
    // The app's signal ({"sdp"} and/or {"ice"}) for this participant.
    virtual void takeSignal(const QJsonObject &data) = 0;
    // A newcomer offers to those in the call.
    virtual void offer() = 0;

Q_SIGNALS:
    // A signal of this participant's for the app.
    void signalOut(const QJsonObject &data);

private:
    QString m_peerId;
    QString m_name;
};

// The family service's group calls on the double: start, join and decline
// under "/v1/groups/<id>/call", and the group-call socket "/v1/gcall/ws"
// on the same TLS port, relaying between the app and the participants the
// test lets in. On the app's socket it sends "peers" (those present) at
// once; join() brings a newcomer in ("joined", then its offer).
class GroupCallDouble : public QObject {
    Q_OBJECT
public:
    struct EntryAnswer {
        std::optional<int> refuseStatus; // refuse the start or join with this status
        QString refuseText;              // {"error": text}; empty: no body text
        bool joined = false;             // the reply's "joined"
        // No servers on loopback: a non-empty list whose entry names none.
        QJsonArray ice{QJsonObject{{"urls", QJsonArray()}}};
        QString connectedAt;             // "peers" carries it when set
    };

    explicit GroupCallDouble(FamilyServiceDouble &service, QObject *parent = nullptr);
    ~GroupCallDouble() override;

    EntryAnswer &entry() { return m_entry; }
    // The decline's reply waits this long (a hanging request).
    void setDeclineDelayMs(int ms) { m_declineDelayMs = ms; }

    // Participants in the call before the app comes (listed in "peers").
    void addPresent(GroupCallParticipant *participant);
    // A newcomer: "joined" to the app, then its offer.
    void join(GroupCallParticipant *participant, const QString &connectedAt = {});
    // "left" for the participant (it closes too, when told so by the test).
    void leave(const QString &peerId);
    void decline(const QString &name, bool all);
    // Any frame, or any text, to the app's socket.
    void send(const QJsonObject &frame);
    void sendText(const QString &text);
    // Aborts the app's socket without a close.
    void dropSocket();
    // A "gcall" event of the family channel (ring, end, stop).
    void pushEvent(const QJsonObject &event);
    // A ring of the group on the family channel, "at" as given (none: left out).
    void ring(const QString &groupId, const QString &callId, const std::optional<QJsonValue> &at, const QJsonValue &video,
              const QString &by);

    QString lastCallId() const { return m_callId; }
    bool appConnected() const;
    QList<QUrlQuery> socketQueries() const { return m_queries; }
    // What the app sent on its socket, in order; "closed" is true once it closed.
    QList<QJsonObject> appFrames() const { return m_frames; }
    QList<QJsonObject> appFrames(const QString &op) const;
    bool appClosed() const { return m_closed; }
    // The requests of each kind, in order.
    QList<FamilyRequest> starts() const { return m_starts; }
    QList<FamilyRequest> joins() const { return m_joins; }
    QList<FamilyRequest> declines() const { return m_declines; }
    void clear();

Q_SIGNALS:
    void appFrame(const QJsonObject &frame);
    void appSocketOpened();

private:
    FamilyReply enter(const FamilyRequest &request, bool start);
    void relay(const QString &from, const QJsonObject &data);
    void onAppFrame(const QString &text);
    void attach(GroupCallParticipant *participant);

    FamilyServiceDouble &m_service;
    QWebSocketServer *m_server;
    QPointer<QWebSocket> m_app;
    EntryAnswer m_entry;
    int m_declineDelayMs = 0;
    int m_next = 1;
    QString m_callId;
    QList<QPointer<GroupCallParticipant>> m_present;
    QList<QUrlQuery> m_queries;
    QList<QJsonObject> m_frames;
    bool m_closed = false;
    QList<FamilyRequest> m_starts, m_joins, m_declines;
};
