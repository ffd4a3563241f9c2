/*
 * Plays the device's side of live sessions against the family service double. A "start" frame from
 * the parent is answered with "started" and, a moment later, "ready"; after that, offers and
 * candidates go to a child peer in this process, whose answers and candidates return as "signal"
 * frames. Relayed sessions have no peer and send JPEG pictures cut into signal frames instead.
 * State hangs on the sid: m_sessions holds the sessions, m_order their order of starting, and
 * m_records the per-device log that the GET route serves and updateRecord() changes.
 */
#include "tests/support/live/live_session_player.h"

#include "platform/webrtc/data_channel.h"
#include "tests/support/peer/child_peer.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPainter>
#include <QTimer>

namespace {

QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QJsonObject rc(const char *op, const QString &sid)
{
    return {{"t", "rc"}, {"op", op}, {"sid", sid}};
}

} // namespace

LiveSessionPlayer::LiveSessionPlayer(FamilyServiceDouble &service, webrtc::MediaEngine &engine, QObject *parent)
    : QObject(parent), m_service(service), m_engine(engine)
{
    // The signal carries only the text, so the family is taken from the newest entry of the
    // double's received list. That is the sender's only if the double lists a frame before it
    // emits.
    connect(&service.realtime(), &FamilyRealtimeDouble::frameReceived, this, [this](const QString &text) {
        const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
        if (frame.value("t") != QLatin1String("rc"))
            return;
        const auto received = m_service.realtime().receivedFrames();
        const QString family = received.isEmpty() ? QString() : received.last().family;
        onFrame(frame, family.isEmpty() ? std::nullopt : std::optional<QString>(family));
    });
    connect(&service, &FamilyServiceDouble::requestReceived, this, &LiveSessionPlayer::onCommand);
    service.route("GET", QStringLiteral("/v1/devices/*/remote-sessions"), [this](const FamilyRequest &r) {
        // A fixed reply, when set, hides the records kept here for all devices.
        if (m_recordsReply)
            return FamilyReply::json(*m_recordsReply);
        // Segment 2 of /v1/devices/<id>/remote-sessions is the device id; a device without
        // sessions gets an empty array.
        return FamilyReply::json(m_records.value(r.segment(2)));
    });
}

// Searching the child objects, not the sessions, also reaches peers that a second "ready"
// replaced: a session points only to its newest peer.
LiveSessionPlayer::~LiveSessionPlayer()
{
    // The child peers close first and go with the player: a closed
    // connection drops what its media threads still post, and fails its
    // pending operations from a later turn of the event loop, which only
    // wake coroutines that check the peer is still there.
    for (peer::ChildPeer *child : findChildren<peer::ChildPeer *>(Qt::FindDirectChildrenOnly))
        child->close();
}

// Affects sessions started later, since onStart() copies the answer into the session. Passing
// false only takes the device out of the set; isRelayDevice() still says yes to one the service
// lists as android.
void LiveSessionPlayer::setRelayDevice(const QString &deviceId, bool relay)
{
    if (relay)
        m_relayDevices.insert(deviceId);
    else
        m_relayDevices.remove(deviceId);
}

bool LiveSessionPlayer::isRelayDevice(const QString &deviceId) const
{
    if (m_relayDevices.contains(deviceId))
        return true;
    return m_service.state().device(deviceId).value("platform").toString() == QLatin1String("android");
}

QList<QJsonObject> LiveSessionPlayer::frames(const QString &op) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &f : m_frames) {
        if (f.value("op").toString() == op)
            out << f;
    }
    return out;
}

const LiveSessionPlayer::Session *LiveSessionPlayer::session(const QString &sid) const
{
    auto it = m_sessions.constFind(sid);
    return it == m_sessions.cend() ? nullptr : &*it;
}

peer::ChildPeer *LiveSessionPlayer::lastChild() const
{
    const Session *s = lastSession();
    return s ? s->child.data() : nullptr;
}

void LiveSessionPlayer::onFrame(const QJsonObject &frame, const std::optional<QString> &family)
{
    // Stored and announced before any filtering, so frames() also returns call frames and frames
    // for unknown or ended sessions.
    m_frames << frame;
    Q_EMIT frameReceived(frame);
    const QString op = frame.value("op").toString();
    if (op == QLatin1String("start")) {
        // Calls have their own player on the same double.
        if (frame.value("kind") == QLatin1String("call"))
            return;
        onStart(frame, family);
        return;
    }
    auto it = m_sessions.find(frame.value("sid").toString());
    // An ended session takes nothing more, so a late "end" from the parent cannot replace the
    // recorded time and reason.
    if (it == m_sessions.end() || it->ended)
        return;
    if (op == QLatin1String("signal"))
        onSignal(*it, frame.value("data").toObject());
    else if (op == QLatin1String("end"))
        onParentEnd(*it);
}

// The handlers capture the sid and look the session up when they run: onStart() makes the peer
// before the session is in m_sessions.
peer::ChildPeer *LiveSessionPlayer::makeChild(const QString &sid)
{
    auto *child = new peer::ChildPeer(m_engine, this);
    child->setSendVideo(true);
    connect(child, &peer::ChildPeer::answerReady, this, [this, sid](const webrtc::SessionDescription &answer) {
        sendSignal(sid, {{"sdp", QJsonObject{{"type", answer.type}, {"sdp", answer.sdp}}}});
    });
    connect(child, &peer::ChildPeer::candidateReady, this, [this, sid](const webrtc::IceCandidate &c) {
        // An empty candidate only marks the end of gathering, so it is not sent on.
        if (c.candidate.isEmpty())
            return;
        // A missing mid or line index is sent as null; onSignal() reads the same form from the
        // parent.
        sendSignal(sid, {{"ice", QJsonObject{{"candidate", c.candidate},
                                             {"sdpMid", c.sdpMid ? QJsonValue(*c.sdpMid) : QJsonValue()},
                                             {"sdpMLineIndex", c.sdpMLineIndex ? QJsonValue(*c.sdpMLineIndex) : QJsonValue()}}}});
    });
    connect(child, &peer::ChildPeer::channelAccepted, this, [this, sid](webrtc::DataChannel *channel) {
        attachFiles(sid, channel);
        const Session *session = this->session(sid);
        if (!session || channel->label() != QLatin1String("ctl"))
            return;
        // Read when the channel is accepted; messages set for the device afterwards do not reach
        // this channel.
        const QStringList messages = m_ctlOnOpen.value(session->deviceId);
        auto sendAll = [channel, messages] {
            for (const QString &m : messages) {
                // A send that throws loses that one message; the rest are still tried.
                try {
                    channel->sendText(m);
                } catch (...) {
                }
            }
        };
        // A channel that is already open may report no further change to Open, so waiting for the
        // signal alone could lose the messages.
        if (channel->state() == webrtc::DataChannelState::Open)
            sendAll();
        else
            connect(channel, &webrtc::DataChannel::stateChanged, this, [sendAll](webrtc::DataChannelState st) {
                if (st == webrtc::DataChannelState::Open)
                    sendAll();
            });
    });
    connect(child->connection(), &webrtc::PeerConnection::connectionStateChanged, this,
            [this, sid](webrtc::PeerConnectionState state) {
                const Session *session = this->session(sid);
                if (session && state == webrtc::PeerConnectionState::Connected)
                    updateRecord(*session, "connectedAt", isoNow());
            });
    return child;
}

void LiveSessionPlayer::onStart(const QJsonObject &frame, const std::optional<QString> &family)
{
    const QString deviceId = frame.value("deviceId").toString();
    QJsonObject started{{"t", "rc"}, {"op", "started"}, {"deviceId", deviceId}};
    if (frame.contains("kind"))
        started.insert("kind", frame.value("kind"));
    // Counts the starts still to be refused after a restart. With 2, the first two starts get
    // error 409 and the third goes on. A negative count is never reduced, so it refuses until it
    // is set anew.
    int &booting = m_booting[deviceId];
    const bool unreachable = m_reachable && !m_reachable(deviceId, frame.value("kind").toString());
    if (booting != 0 || unreachable) {
        if (booting > 0)
            --booting;
        // Copied from the reply so far, so the error names the device and kind but has no sid: no
        // session or record was made.
        QJsonObject error = started;
        error.insert("op", "error");
        error.insert("code", 409);
        m_service.realtime().push(error, family);
        return;
    }
    // Reached only when the device is up and reachable, so a 409 goes out even if the chosen reply
    // is silence or another error.
    switch (m_reply) {
    case StartReply::Silence:
        return;
    case StartReply::Error: {
        QJsonObject error = started;
        error.insert("op", "error");
        error.insert("code", m_errorCode);
        m_service.realtime().push(error, family);
        return;
    }
    default:
        break;
    }
    Session s;
    s.sid = QStringLiteral("rc-%1").arg(m_nextSid++);
    s.deviceId = deviceId;
    s.kind = frame.value("kind").toString();
    s.family = family;
    s.relay = isRelayFor(s.kind, deviceId);
    // A session without a peer is either relayed or played by the test itself, which gets the
    // parent's signals through childSignal.
    if (!s.relay && !m_externalChildren.contains(deviceId)) {
        s.child = makeChild(s.sid);
        playKind(s.kind, s.child);
    }
    started.insert("sid", s.sid);
    if (m_ice)
        started.insert("ice", *m_ice);
    const QString sid = s.sid;
    // Stored before "started" is pushed, so whatever reacts to that frame already finds the
    // session and its record.
    m_sessions.insert(sid, s);
    m_order << sid;
    QJsonArray &records = m_records[deviceId];
    records.append(QJsonObject{{"id", sid}, {"parentName", "Parent"}, {"parentEmail", "parent@example.com"},
                               {"startedAt", isoNow()}, {"connectedAt", QJsonValue()}, {"endedAt", QJsonValue()},
                               {"endReason", QJsonValue()}, {"kind", QJsonValue()}, {"files", QJsonArray{}}});
    m_service.realtime().push(started, family);
    pushLog(deviceId);
    Q_EMIT sessionStarted(sid);
    // "ready" follows once the device has set itself up.
    QTimer::singleShot(30, this, [this, sid] {
        // Goes by sid because the session may end during the delay; beReady() then does nothing.
        beReady(sid);
        if (m_reply == StartReply::ReadyTwice)
            QTimer::singleShot(400, this, [this, sid] { beReady(sid); });
    });
}

void LiveSessionPlayer::beReady(const QString &sid)
{
    auto it = m_sessions.find(sid);
    if (it == m_sessions.end() || it->ended)
        return;
    // A remote description shows that this peer has already taken an offer. On the first "ready"
    // there is none and the peer from onStart() stays.
    if (it->child && it->child->connection()->remoteDescription()) {
        // A second "ready" brings a new offer: a new peer takes it, the old one goes.
        it->child->close();
        // Kept: replies already on their way still land on it.
        it->child = makeChild(sid);
        // The camera or talk object hangs on the old peer, so the new one needs its own.
        playKind(it->kind, it->child);
    }
    m_service.realtime().push(rc("ready", sid), it->family);
    if (it->relay && m_relayIntervalMs > 0)
        sendRelayTick(sid);
}

void LiveSessionPlayer::onSignal(Session &session, const QJsonObject &data)
{
    // Messages marked "lite" belong to the relay and are only recorded, even if the session has a
    // peer.
    if (data.contains("lite")) {
        const QString op = data.value("op").toString();
        if (op == QLatin1String("in"))
            session.relayInputs.append(data.value("e"));
        else if (op == QLatin1String("ack"))
            session.acks << data.value("id").toInteger();
        return;
    }
    if (!session.child) {
        // Relayed sessions have no use for offers or candidates, so those are dropped without a
        // signal.
        if (!session.relay)
            Q_EMIT childSignal(session.sid, data);
        return;
    }
    // A missing member reads as an empty object, so the description and the candidate are checked
    // independently and one message may hold both.
    const QJsonObject sdp = data.value("sdp").toObject();
    if (sdp.value("type") == QLatin1String("offer"))
        session.child->takeOffer({QStringLiteral("offer"), sdp.value("sdp").toString()});
    const QJsonObject ice = data.value("ice").toObject();
    if (!ice.isEmpty()) {
        webrtc::IceCandidate c;
        c.candidate = ice.value("candidate").toString();
        if (ice.value("sdpMid").isString())
            c.sdpMid = ice.value("sdpMid").toString();
        if (ice.value("sdpMLineIndex").isDouble())
            c.sdpMLineIndex = ice.value("sdpMLineIndex").toInt();
        session.child->takeCandidate(c);
    }
}

void LiveSessionPlayer::onParentEnd(Session &session)
{
    // No "end" goes back, as the parent asked for it, and the peer closes at once, unlike in
    // endFromDevice().
    session.ended = true;
    if (session.child)
        session.child->close();
    updateRecord(session, "endedAt", isoNow());
    updateRecord(session, "endReason", "parent");
}

// Does not check whether the session has already ended: a second call pushes "end" again and
// replaces the recorded time and reason. The delayed close is tied to the peer, so it lapses if
// the peer is destroyed first.
void LiveSessionPlayer::endFromDevice(const QString &sid, const QString &reason)
{
    auto it = m_sessions.find(sid);
    if (it == m_sessions.end())
        return;
    QJsonObject end = rc("end", sid);
    end.insert("reason", reason);
    m_service.realtime().push(end, it->family);
    it->ended = true;
    // The device closes its side once the service has told it, a moment
    // after the parent's app has the "end" (which gives the reason).
    if (it->child)
        QTimer::singleShot(250, it->child, [child = it->child] { child->close(); });
    updateRecord(*it, "endedAt", isoNow());
    updateRecord(*it, "endReason", reason);
}

void LiveSessionPlayer::sendSignal(const QString &sid, const QJsonObject &data)
{
    QJsonObject frame = rc("signal", sid);
    frame.insert("data", data);
    pushFrame(sid, frame);
}

void LiveSessionPlayer::pushFrame(const QString &sid, const QJsonObject &frame)
{
    const Session *s = session(sid);
    m_service.realtime().push(frame, s ? s->family : std::nullopt);
}

// Needs at least one chunk, as the count is a divisor.
void LiveSessionPlayer::sendRelayPicture(const QString &sid, const QImage &image, int chunks)
{
    auto it = m_sessions.find(sid);
    if (it == m_sessions.end())
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    const QByteArray text = jpeg.toBase64();
    const int id = ++it->pictureId;
    // Rounded up so that the chunks cover the whole text: 12 characters in 5 chunks give (12 + 4)
    // / 5 = 3, so four chunks of 3 and an empty fifth. Empty chunks are sent too, which keeps "n"
    // true.
    const qsizetype step = (text.size() + chunks - 1) / chunks;
    for (int i = 0; i < chunks; ++i) {
        QJsonObject data{{"lite", 1}, {"op", "f"}, {"id", id}, {"i", i}, {"n", chunks},
                         {"d", QString::fromLatin1(text.mid(i * step, step))}};
        // Only the last chunk carries the picture's size.
        if (i == chunks - 1) {
            data.insert("w", image.width());
            data.insert("h", image.height());
        }
        sendSignal(sid, data);
    }
}

void LiveSessionPlayer::sendRelayTick(const QString &sid)
{
    const Session *s = session(sid);
    // Ends the chain of timers: once the session has ended, no further tick is scheduled.
    if (!s || s->ended)
        return;
    QImage image(m_relaySize, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 140));
    QPainter p(&image);
    p.setPen(Qt::white);
    // The clock time makes pictures from different seconds distinguishable.
    p.drawText(image.rect(), Qt::AlignCenter,
               QStringLiteral("%1\n%2").arg(s->deviceId, QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    p.end();
    sendRelayPicture(sid, image);
    // The interval is read anew for each tick, so a change applies from the next scheduling.
    QTimer::singleShot(m_relayIntervalMs, this, [this, sid] { sendRelayTick(sid); });
}

// Nothing calls this when reachability changes; a test does so after changing what the m_reachable
// check returns. Without such a check, sessions stay open.
void LiveSessionPlayer::endUnreachableSessions()
{
    if (!m_reachable)
        return;
    for (const QString &sid : std::as_const(m_order)) {
        const Session &s = m_sessions[sid];
        if (!s.ended && !m_reachable(s.deviceId, s.kind))
            endFromDevice(sid, QStringLiteral("device"));
    }
}

void LiveSessionPlayer::onCommand(const FamilyRequest &request)
{
    if (request.method != "POST" || request.segment(1) != QLatin1String("devices") || request.segment(3) != QLatin1String("command"))
        return;
    if (request.json().toObject().value("type") != QLatin1String("restart"))
        return;
    const QString deviceId = request.segment(2);
    // The next m_bootStarts starts for this device are refused; onStart() counts them down.
    m_booting[deviceId] = m_bootStarts;
    // The computer goes down: its sessions' peers stop answering.
    for (Session &s : m_sessions) {
        // No "end" is pushed and the record keeps its null "endedAt", so the parent notices only
        // that the peer is gone. Sessions without a peer are left as they are.
        if (s.deviceId == deviceId && s.child && !s.ended) {
            s.ended = true;
            s.child->close();
        }
    }
}

void LiveSessionPlayer::updateRecord(const Session &session, const char *member, const QJsonValue &value)
{
    QJsonArray &records = m_records[session.deviceId];
    for (int i = 0; i < records.size(); ++i) {
        QJsonObject r = records.at(i).toObject();
        if (r.value("id").toString() != session.sid)
            continue;
        // The JSON array hands out copies, so the changed record has to be put back in its place.
        r.insert(QLatin1String(member), value);
        records.replace(i, r);
        // Each changed member sends its own notice, so ending a session sends two.
        pushLog(session.deviceId);
        return;
    }
}

// The notice names only the device; the records themselves come from the GET route.
void LiveSessionPlayer::pushLog(const QString &deviceId)
{
    m_service.realtime().push({{"t", "rcLog"}, {"deviceId", deviceId}});
}
