/*
 * Stands in for the group-call service: it answers start, join and decline requests, and relays
 * signals between the app's WebSocket and the participants in m_present. Participants' signalOut
 * signals reach the app through relay(), and the app's "signal" frames reach a participant through
 * onAppFrame(). Requests, socket queries and app frames are recorded until clear(). Replies follow
 * m_entry as it stands when a request or socket arrives, so it must be set up before the app acts.
 */
#include "tests/support/calls/group_call_double.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

GroupCallDouble::GroupCallDouble(FamilyServiceDouble &service, QObject *parent)
    : QObject(parent), m_service(service),
      m_server(new QWebSocketServer(QStringLiteral("gcall-double"), QWebSocketServer::NonSecureMode, this))
{
    service.route("POST", QStringLiteral("/v1/groups/*/call"), [this](const FamilyRequest &r) { return enter(r, true); });
    service.route("POST", QStringLiteral("/v1/groups/*/call/*/join"), [this](const FamilyRequest &r) { return enter(r, false); });
    service.route("POST", QStringLiteral("/v1/groups/*/call/*/decline"), [this](const FamilyRequest &r) {
        m_declines << r;
        return FamilyReply::empty().delayed(m_declineDelayMs);
    });
    // The service accepts the TCP connection and hands it over; m_server does only the WebSocket
    // handshake and is not told to listen here.
    service.takeUpgrades(QStringLiteral("/v1/gcall/ws"), [this](QTcpSocket *socket) { m_server->handleConnection(socket); });
    connect(m_server, &QWebSocketServer::newConnection, this, [this] {
        while (m_server->hasPendingConnections()) {
            QWebSocket *socket = m_server->nextPendingConnection();
            // Pending sockets belong to the server by default; this object takes ownership.
            socket->setParent(this);
            m_queries << QUrlQuery(socket->requestUrl());
            // One app socket is kept at a time. Aborting the old one can run its disconnected
            // handler while m_app still points to it and set m_closed, so the flag is reset only
            // after the abort.
            if (m_app)
                m_app->abort();
            m_app = socket;
            m_closed = false;
            connect(socket, &QWebSocket::textMessageReceived, this, &GroupCallDouble::onAppFrame);
            connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                // A replaced socket that disconnects late must not mark the current one as closed.
                if (socket == m_app)
                    m_closed = true;
                socket->deleteLater();
            });
            QJsonArray peers;
            // Participants are held by QPointer, so one destroyed by its owner reads as null and
            // is left out of the list.
            for (const auto &p : std::as_const(m_present)) {
                if (p)
                    peers << QJsonObject{{"peer", p->peerId()}, {"name", p->name()}};
            }
            QJsonObject frame{{"op", "peers"}, {"peers", peers}};
            if (!m_entry.connectedAt.isEmpty())
                frame.insert("connectedAt", m_entry.connectedAt);
            send(frame);
            Q_EMIT appSocketOpened();
        }
    });
}

GroupCallDouble::~GroupCallDouble()
{
    // The handlers are cut before the abort so that they do not run while this object is being
    // destroyed.
    if (m_app) {
        m_app->disconnect(this);
        m_app->abort();
    }
}

// Records the request even when it is refused; a refusal leaves m_callId and m_next as they were.
// Ids and tokens share one counter: a first start gives "gc-1" and "tok-2", and a join after it
// gets "tok-3".
FamilyReply GroupCallDouble::enter(const FamilyRequest &request, bool start)
{
    (start ? m_starts : m_joins) << request;
    if (m_entry.refuseStatus) {
        if (m_entry.refuseText.isEmpty())
            return FamilyReply::json(QJsonObject{}, *m_entry.refuseStatus);
        return FamilyReply::error(*m_entry.refuseStatus, m_entry.refuseText);
    }
    // Path segments count from 0: in "/v1/groups/g1/call/gc-1/join", segment 2 is "g1" and segment
    // 4 is "gc-1".
    m_callId = start ? QStringLiteral("gc-%1").arg(m_next++) : request.segment(4);
    return FamilyReply::json(QJsonObject{{"token", QStringLiteral("tok-%1").arg(m_next++)},
                                         {"ice", m_entry.ice},
                                         {"joined", m_entry.joined},
                                         {"callId", m_callId},
                                         {"peer", "app"},
                                         {"group", request.segment(2)}});
}

void GroupCallDouble::attach(GroupCallParticipant *participant)
{
    // Drops any earlier connection first, so a participant that is added again does not have its
    // signals relayed twice.
    participant->disconnect(this);
    connect(participant, &GroupCallParticipant::signalOut, this,
            [this, participant](const QJsonObject &data) { relay(participant->peerId(), data); });
}

// Sends nothing to a socket that is already open; the participant shows up in the "peers" frame of
// the next one.
void GroupCallDouble::addPresent(GroupCallParticipant *participant)
{
    attach(participant);
    m_present << participant;
}

void GroupCallDouble::join(GroupCallParticipant *participant, const QString &connectedAt)
{
    attach(participant);
    // The newcomer is listed before anything is sent, so that the app's reply finds it. "joined"
    // goes ahead of offer(), so the app hears of the peer before its first signal.
    m_present << participant;
    QJsonObject frame{{"op", "joined"}, {"peer", participant->peerId()}, {"name", participant->name()}};
    if (!connectedAt.isEmpty())
        frame.insert("connectedAt", connectedAt);
    send(frame);
    participant->offer();
}

void GroupCallDouble::leave(const QString &peerId)
{
    // Also sweeps out entries whose participant has been destroyed. "left" is sent even if nobody
    // had this id.
    m_present.removeIf([&](const QPointer<GroupCallParticipant> &p) { return !p || p->peerId() == peerId; });
    send({{"op", "left"}, {"peer", peerId}});
}

void GroupCallDouble::decline(const QString &name, bool all)
{
    send({{"op", "declined"}, {"name", name}, {"all", all}});
}

void GroupCallDouble::send(const QJsonObject &frame)
{
    sendText(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void GroupCallDouble::sendText(const QString &text)
{
    // Without a connected app socket the text is lost, not queued for the next one.
    if (m_app && m_app->state() == QAbstractSocket::ConnectedState)
        m_app->sendTextMessage(text);
}

void GroupCallDouble::dropSocket()
{
    // The disconnected handler stays attached here, so appClosed() turns true.
    if (m_app)
        m_app->abort();
}

void GroupCallDouble::pushEvent(const QJsonObject &event)
{
    QJsonObject frame = event;
    frame.insert("t", "gcall");
    m_service.realtime().push(frame);
}

void GroupCallDouble::ring(const QString &groupId, const QString &callId, const std::optional<QJsonValue> &at,
                           const QJsonValue &video, const QString &by)
{
    QJsonObject event{{"op", "ring"}, {"groupId", groupId}, {"callId", callId}, {"by", by}};
    // An undefined "video" leaves the key out, while a JSON null is sent as null. The same goes
    // for "at": no value omits it, and a null value is sent.
    if (!video.isUndefined())
        event.insert("video", video);
    if (at)
        event.insert("at", *at);
    pushEvent(event);
}

bool GroupCallDouble::appConnected() const
{
    return m_app && m_app->state() == QAbstractSocket::ConnectedState;
}

QList<QJsonObject> GroupCallDouble::appFrames(const QString &op) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &f : m_frames) {
        if (f.value("op").toString() == op)
            out << f;
    }
    return out;
}

void GroupCallDouble::clear()
{
    if (m_app) {
        // Cutting the handlers first keeps the abort from setting m_closed or adding frames.
        // m_next and m_callId keep their values, so later starts still get new ids.
        m_app->disconnect(this);
        m_app->abort();
    }
    m_present.clear();
    m_queries.clear();
    m_frames.clear();
    m_starts.clear();
    m_joins.clear();
    m_declines.clear();
    m_closed = false;
    m_entry = EntryAnswer();
    m_declineDelayMs = 0;
}

void GroupCallDouble::relay(const QString &from, const QJsonObject &data)
{
    send({{"op", "signal"}, {"from", from}, {"data", data}});
}

void GroupCallDouble::onAppFrame(const QString &text)
{
    // Text that is not a JSON object becomes an empty object and is recorded as such. A signal to
    // an unknown peer is recorded but delivered to nobody, and appFrame comes after delivery.
    const QJsonObject f = QJsonDocument::fromJson(text.toUtf8()).object();
    m_frames << f;
    if (f.value("op") == QLatin1String("signal")) {
        const QString to = f.value("to").toString();
        for (const auto &p : std::as_const(m_present)) {
            if (p && p->peerId() == to)
                p->takeSignal(f.value("data").toObject());
        }
    }
    Q_EMIT appFrame(f);
}
