/*
 * Holds the parent's side of a group call: one socket to the service for signalling and one peer
 * connection per participant. start() opens the media, asks for the entry and opens the socket;
 * from then on handleFrame() adds and removes peers and passes their descriptions and candidates
 * to handlePeerSignal(). Whoever enters sends the offers to those already there, one at a time.
 * Every end of a running call goes through endCall(), which gives up peers, media and socket. The
 * coroutines check after a wait that the object, the attempt or the peer they began with is still
 * there.
 */
#include "app/calls/group_call_session.h"

#include "app/calls/call_media.h"
#include "app/calls/call_peer.h"
#include "app/service/detached_task.h"
#include "app/service/service_failure.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/video_renderer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebSocket>

using namespace webrtc;

namespace {
Q_LOGGING_CATEGORY(lcGroup, "tlm.calls.group")

// A peer id as text, whatever JSON value the service used.
QString idText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // The number 42 becomes "42"; 17 significant digits keep two different doubles from turning
    // into the same text.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return v.toVariant().toString();
}

// Builds the {"sdp": {"type", "sdp"}} shape that handlePeerSignal() reads from the other side.
QVariantMap sdpPayload(const SessionDescription &d)
{
    return {{QStringLiteral("sdp"), QVariantMap{{QStringLiteral("type"), d.type}, {QStringLiteral("sdp"), d.sdp}}}};
}

} // namespace

// Only stores what it is given and prepares the timer; media, request and socket wait for start().
GroupCallSession::GroupCallSession(MediaEngine &engine, bool caller, SocketOpener openSocket, Ringback ringback,
                                   EntryRequest entryRequest, bool video, QObject *parent)
    : QObject(parent), m_engine(engine), m_caller(caller), m_openSocket(std::move(openSocket)),
      m_ringback(std::move(ringback)), m_entryRequest(std::move(entryRequest)), m_video(video),
      m_localRenderer(new VideoRenderer(this))
{
    m_noAnswer.setSingleShot(true);
    m_noAnswer.setInterval(callTimings().noAnswerMs);
    connect(&m_noAnswer, &QTimer::timeout, this, &GroupCallSession::onNoAnswer);
}

GroupCallSession::~GroupCallSession()
{
    dispose();
}

bool GroupCallSession::hasLocalVideoTrack() const
{
    return m_localStream && !m_localStream->videoTracks().isEmpty();
}

QList<const GroupCallPeer *> GroupCallSession::peers() const
{
    QList<const GroupCallPeer *> out;
    for (const auto &p : m_peers)
        out << p.get();
    return out;
}

// Returns null for an unknown id. The pointer holds only until that peer leaves or the call ends,
// so it must not be kept across a wait.
const GroupCallPeer *GroupCallSession::peer(const QString &peerId) const
{
    for (const auto &p : m_peers) {
        if (p->peerId == peerId)
            return p.get();
    }
    return nullptr;
}

GroupCallPeer *GroupCallSession::findPeer(const QString &peerId)
{
    return const_cast<GroupCallPeer *>(peer(peerId));
}

// Finds a peer again after a wait or in a late signal. The id alone is not enough: if peer "7"
// with serial 3 leaves and returns as serial 4, work begun for serial 3 gets null here and does
// not touch the new connection.
GroupCallPeer *GroupCallSession::stillThere(const QString &peerId, quint64 serial)
{
    GroupCallPeer *p = findPeer(peerId);
    return p && p->serial == serial ? p : nullptr;
}

void GroupCallSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void GroupCallSession::setPhase(GroupCallPhase phase)
{
    m_phase = phase;
    notify();
}

void GroupCallSession::fail(const QString &reason)
{
    endCall(GroupCallPhase::failed, reason);
}

// Opens the media, asks for the entry and connects the socket. A failure does not reach the caller
// as an exception from the entry request; it becomes the failed phase with an end reason.
QCoro::Task<> GroupCallSession::start()
{
    if (inCall() || m_disposed)
        co_return;
    QPointer<GroupCallSession> self(this);
    // Each attempt has its own number. endCall() and dispose() raise it too, so an attempt that
    // resumes with an older number knows that it was given up.
    const int generation = ++m_generation;
    m_endReason.reset();
    m_camOn = true;

    MediaConstraints constraints;
    constraints.audioConstraints.echoCancellation = true;
    constraints.audioConstraints.noiseSuppression = true;
    constraints.video = m_video;
    constraints.videoConstraints = {QStringLiteral("user"), 320, 240, 15};
    const CallMedia media = co_await openCallMedia(m_engine, constraints);
    std::shared_ptr<MediaStream> stream = media.stream;
    // self comes first, because without the object there is no m_camOn to write to. Without a
    // camera the call goes on, with the own picture marked as off.
    if (self && media.noCamera)
        m_camOn = false;
    if (!self || m_disposed || generation != m_generation) {
        // Given up while the media opened: release them at once.
        if (stream)
            stream->dispose();
        co_return;
    }
    if (!stream) {
        fail(QStringLiteral("noMedia"));
        co_return;
    }
    // From here on the stream belongs to the session and endCall() disposes of it.
    m_localStream = stream;
    if (m_video && m_camOn)
        m_localRenderer->setSource(stream);
    // The phase changes before the request, so the parent can already leave while it is pending.
    setPhase(GroupCallPhase::calling);

    GroupCallEntry entry;
    // The handlers below only note the refusal in a local. The object may be gone by then, so
    // fail() has to wait for the check after them.
    std::optional<QString> refused;
    try {
        QCoro::Task<GroupCallEntry> request = m_entryRequest();
        entry = co_await std::move(request);
    } catch (const ServiceFailure &failure) {
        qCInfo(lcGroup) << "entry:" << failure.what();
        refused = groupEntryFailureReason(failure);
    } catch (const std::exception &e) {
        qCInfo(lcGroup) << "entry:" << e.what();
        refused = QStringLiteral("failed");
    }
    // The call may have been left during the request. Its end is already shown, so neither a
    // refusal nor an entry may change it.
    if (!self || m_disposed || generation != m_generation || m_phase != GroupCallPhase::calling)
        co_return;
    if (refused) {
        fail(*refused);
        co_return;
    }
    // Stored before the socket can deliver a frame, since ensurePeer() reads it for each new
    // connection.
    m_ice = entry.ice;
    QWebSocket *socket = m_openSocket ? m_openSocket(entry.token) : nullptr;
    if (!socket) {
        fail(QStringLiteral("failed"));
        co_return;
    }
    socket->setParent(this);
    m_socket = socket;
    // The opener may hand over a socket that is already connected, whose connected signal will not
    // come again.
    m_socketOpened = socket->state() == QAbstractSocket::ConnectedState;
    connect(socket, &QWebSocket::connected, this, [this] { m_socketOpened = true; });
    connect(socket, &QWebSocket::textMessageReceived, this, &GroupCallSession::handleFrame);
    // Queued, so that the call is not torn down inside the socket's own signal. An error and a
    // disconnect can both arrive for one loss; the second finds the call ended and does nothing.
    connect(socket, &QWebSocket::disconnected, this, &GroupCallSession::onSocketLost, Qt::QueuedConnection);
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &GroupCallSession::onSocketLost,
            Qt::QueuedConnection);
    // Only a caller whose entry does not say "joined" waits for an answer; all others hear no
    // ringback and have no time limit.
    if (m_caller && !entry.joined) {
        if (m_ringback)
            m_ringback(true);
        m_noAnswer.start();
    }
}

void GroupCallSession::onSocketLost()
{
    // A queued signal can still arrive after endCall() has let the socket go, so both are checked.
    if (!inCall() || !m_socket)
        return;
    // A socket that never opened is a failed start; one that broke, a lost call.
    fail(m_socketOpened ? QStringLiteral("network") : QStringLiteral("failed"));
}

void GroupCallSession::onNoAnswer()
{
    // A peer known only through its offer does not stop the timer, but it is an answer all the
    // same, so the call goes on.
    if (!m_peers.empty())
        return;
    if (inCall())
        leave(QStringLiteral("noAnswer"));
}

// May run many times: for a list of peers, for each "joined" and for each connection that comes
// up. The start time and the phase change only the first time.
void GroupCallSession::markLive()
{
    m_noAnswer.stop();
    if (m_ringback)
        m_ringback(false);
    // The frames pass on the service's start time before they come here, so our own clock is used
    // only when the service gave none that could be read.
    if (!m_connectedAt)
        m_connectedAt = QDateTime::currentDateTimeUtc();
    if (m_phase == GroupCallPhase::calling)
        setPhase(GroupCallPhase::live);
}

void GroupCallSession::setConnectedAt(const QJsonValue &value)
{
    // The first start time stays, so the elapsed time does not jump when later frames bring
    // another.
    if (m_connectedAt || !value.isString())
        return;
    QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!at.isValid())
        return;
    // A start 3 seconds ahead of our clock becomes now, and the elapsed time begins at 00:00.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The service's clock may run ahead of ours.
    m_connectedAt = at > now ? now : at.toUTC();
}

void GroupCallSession::send(const QJsonObject &message)
{
    // Without a connected socket the message is dropped, not queued. A microphone or camera change
    // lost this way is made good by onPeerState(), which sends the present state when a
    // participant connects.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void GroupCallSession::sendPeerSignal(const QString &peerId, const QVariantMap &payload)
{
    send({{QStringLiteral("op"), QStringLiteral("signal")}, {QStringLiteral("to"), peerId},
          {QStringLiteral("data"), QJsonObject::fromVariantMap(payload)}});
}

void GroupCallSession::sendOwnMediaState()
{
    // Carries no receiver, unlike a signal. The video flag is false in a voice call whatever
    // m_camOn holds.
    send({{QStringLiteral("op"), QStringLiteral("media")}, {QStringLiteral("video"), m_video && m_camOn},
          {QStringLiteral("mic"), m_micOn}});
}

// The one entrance for the service's messages. A frame that comes after the end, is not a JSON
// object or has an unknown op changes nothing.
void GroupCallSession::handleFrame(const QString &text)
{
    if (!inCall())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject f = doc.object();
    const QString op = f.value(QLatin1String("op")).toString();
    if (op == QLatin1String("peers")) {
        setConnectedAt(f.value(QLatin1String("connectedAt")));
        const QJsonValue list = f.value(QLatin1String("peers"));
        if (!list.isArray())
            return;
        // This list tells a newcomer who is already there, and the newcomer makes the offers.
        // Those already there get "joined" and wait, so the two sides of a pair do not both offer.
        for (const QJsonValue &entry : list.toArray()) {
            if (!entry.isObject())
                return;
            const QJsonObject o = entry.toObject();
            const QString id = idText(o.value(QLatin1String("peer")));
            ensurePeer(id, o.value(QLatin1String("name")).toString());
            offerTo(id);
        }
        // An empty list means that nobody has come yet: the phase stays calling and the ringback
        // goes on.
        if (!m_peers.empty())
            markLive();
    } else if (op == QLatin1String("joined")) {
        setConnectedAt(f.value(QLatin1String("connectedAt")));
        const QString name = f.value(QLatin1String("name")).toString();
        // No offer is made here; the one who joined sends it.
        ensurePeer(idText(f.value(QLatin1String("peer"))), name);
        Q_EMIT event(QStringLiteral("joined"), name);
        markLive();
    } else if (op == QLatin1String("left")) {
        const QString id = idText(f.value(QLatin1String("peer")));
        const auto it = std::find_if(m_peers.begin(), m_peers.end(), [&](const auto &p) { return p->peerId == id; });
        if (it != m_peers.end()) {
            // The peer is moved out and erased before the event, so a listener already sees the
            // list without it, while the name is still at hand for the notice.
            std::unique_ptr<GroupCallPeer> gone = std::move(*it);
            m_peers.erase(it);
            Q_EMIT event(QStringLiteral("left"), gone->name);
            closePeer(*gone);
        }
        // With the last participant gone, a live call ends as an ordinary end. While still
        // calling, an empty list is no reason to stop.
        if (m_peers.empty() && m_phase == GroupCallPhase::live)
            leave(QStringLiteral("left"));
        notify();
    } else if (op == QLatin1String("declined")) {
        Q_EMIT event(QStringLiteral("declined"), f.value(QLatin1String("name")).toString());
        // Ends the wait early once all have declined. In a live call, or with somebody present, a
        // decline is only a notice.
        if (f.value(QLatin1String("all")) == QJsonValue(true) && m_peers.empty() && m_phase == GroupCallPhase::calling)
            leave(QStringLiteral("declined"));
    } else if (op == QLatin1String("media")) {
        if (GroupCallPeer *p = findPeer(idText(f.value(QLatin1String("peer"))))) {
            // Anything but a JSON true, a missing field included, counts as off.
            p->videoOn = f.value(QLatin1String("video")) == QJsonValue(true);
            p->micOn = f.value(QLatin1String("mic")) == QJsonValue(true);
            notify();
        }
    } else if (op == QLatin1String("signal")) {
        const QJsonValue data = f.value(QLatin1String("data"));
        // Missing data is let through and becomes an empty object, which handlePeerSignal() passes
        // over; data of another type is dropped.
        if (!data.isUndefined() && !data.isObject())
            return;
        startDetached(handlePeerSignal(idText(f.value(QLatin1String("from"))), data.toObject()));
    }
}

// Returns the peer with this id, or makes one with its renderer and its connection. An offer can
// arrive before the "joined" frame: the peer is then made with an empty name, and the later frame
// fills it in. An empty name never replaces a known one.
GroupCallPeer *GroupCallSession::ensurePeer(const QString &peerId, const QString &name)
{
    if (GroupCallPeer *known = findPeer(peerId)) {
        if (!name.isEmpty()) {
            known->name = name;
            notify();
        }
        return known;
    }
    auto peer = std::make_unique<GroupCallPeer>();
    // Serials are counted up and not reused within the session, which is what stillThere() and the
    // page's tiles depend on.
    peer->serial = m_nextSerial++;
    peer->peerId = peerId;
    peer->name = name;
    peer->renderer = new VideoRenderer(this);
    const quint64 serial = peer->serial;
    // The handlers capture id and serial and not the peer, because a peer can go while a signal is
    // on its way.
    connect(peer->renderer, &VideoRenderer::firstFrameRendered, this, [this, peerId, serial] {
        if (GroupCallPeer *p = stillThere(peerId, serial)) {
            p->videoShowing = true;
            notify();
        }
    });
    peer->pc = m_engine.createPeerConnection(callRtcConfiguration(m_ice.isEmpty() ? std::nullopt : std::optional(m_ice)));
    PeerConnection *pc = peer->pc.get();
    // The own tracks are attached before makeOffer() runs, so the first offer already lists them.
    if (m_localStream) {
        for (const auto &track : m_localStream->audioTracks())
            pc->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, track, {m_localStream}, {}});
        if (m_video) {
            for (const auto &track : m_localStream->videoTracks())
                pc->addTransceiver(MediaKind::Video, {TransceiverDirection::SendRecv, track, {m_localStream}, {}});
        }
    }
    connect(pc, &PeerConnection::track, this, [this, peerId, serial](const TrackEvent &e) {
        if (stillThere(peerId, serial))
            onPeerTrack(peerId, e);
    });
    connect(pc, &PeerConnection::iceCandidate, this, [this, peerId](const IceCandidate &c) {
        // An empty candidate only marks the end of gathering and is not passed on.
        if (!c.candidate.isEmpty())
            sendPeerSignal(peerId, {{QStringLiteral("ice"), iceCandidatePayload(c)}});
    });
    connect(pc, &PeerConnection::connectionStateChanged, this, [this, peerId, serial](PeerConnectionState state) {
        if (stillThere(peerId, serial))
            onPeerState(peerId, state);
    });
    m_peers.push_back(std::move(peer));
    notify();
    return m_peers.back().get();
}

// Shuts a peer down; the caller then drops the object. The signals are cut before close(), so the
// closing connection's state changes do not come back here. The renderer goes by deleteLater(),
// since a tile may still refer to it at this moment.
void GroupCallSession::closePeer(GroupCallPeer &peer)
{
    if (peer.pc) {
        peer.pc->disconnect(this);
        peer.pc->close();
    }
    if (peer.renderer) {
        if (!m_disposed)
            peer.renderer->clear();
        peer.renderer->deleteLater();
        peer.renderer = nullptr;
    }
    peer.remoteStream.reset();
}

void GroupCallSession::offerTo(const QString &peerId)
{
    m_offerQueue.append(peerId);
    // A running pump takes the new entry in its next round; starting a second one would make two
    // offers at the same time.
    if (!m_offering)
        startDetached(pumpOffers());
}

QCoro::Task<> GroupCallSession::pumpOffers()
{
    QPointer<GroupCallSession> self(this);
    // Set before the first wait, so that an offerTo() during it only adds to the queue.
    m_offering = true;
    // self is tested before the queue, as the object may go during an offer. endCall() empties the
    // queue, which ends the loop after the offer in progress.
    while (self && !m_offerQueue.isEmpty()) {
        const QString next = m_offerQueue.takeFirst();
        co_await makeOffer(next);
    }
    if (self)
        m_offering = false;
}

QCoro::Task<> GroupCallSession::makeOffer(QString peerId)
{
    QPointer<GroupCallSession> self(this);
    GroupCallPeer *p = findPeer(peerId);
    if (!p)
        co_return;
    // The raw connection pointer is good only while this same peer is there, so the serial is
    // checked after each wait before the connection is used again.
    const quint64 serial = p->serial;
    PeerConnection *pc = p->pc.get();
    // Without an own picture the others' pictures still arrive.
    if (m_video && !hasLocalVideoTrack())
        pc->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    try {
        SessionDescription offer = co_await pc->createOffer();
        if (!self || !stillThere(peerId, serial))
            co_return;
        co_await pc->setLocalDescription(offer);
        if (!self || !stillThere(peerId, serial))
            co_return;
        sendPeerSignal(peerId, sdpPayload(offer));
    } catch (const std::exception &e) {
        qCInfo(lcGroup) << "offer to" << peerId << e.what();
    }
}

// Handles one message from a participant, which may carry a description, a candidate or both. The
// description goes first, because a candidate can be added only once the remote description is
// set.
QCoro::Task<> GroupCallSession::handlePeerSignal(QString peerId, QJsonObject data)
{
    QPointer<GroupCallSession> self(this);
    const QJsonValue sdp = data.value(QLatin1String("sdp"));
    if (sdp.isObject()) {
        const QString type = sdp.toObject().value(QLatin1String("type")).toString();
        GroupCallPeer *p = findPeer(peerId);
        // Only an offer makes a participant we do not know yet.
        if (!p && type == QLatin1String("offer"))
            p = ensurePeer(peerId, {});
        if (!p)
            co_return;
        const quint64 serial = p->serial;
        PeerConnection *pc = p->pc.get();
        try {
            // A named value: a braced temporary as a coroutine's by-value
            // parameter is destroyed twice by this compiler.
            const SessionDescription remote{type, sdp.toObject().value(QLatin1String("sdp")).toString()};
            co_await pc->setRemoteDescription(remote);
            // p is looked up again, since the old pointer may have dangled during the wait.
            if (!self || !(p = stillThere(peerId, serial)))
                co_return;
            // Candidates that came too early have waited in the queue. The flag is set first, so
            // later ones go straight to the connection, and exchange() empties the queue, so none
            // is added twice.
            p->remoteDescriptionSet = true;
            for (const IceCandidate &c : std::exchange(p->queuedCandidates, {}))
                addRemoteCandidate(pc, c);
            // Only an offer asks for a reply; with an "answer" the exchange is complete.
            if (type == QLatin1String("offer")) {
                SessionDescription answer = co_await pc->createAnswer();
                if (!self || !stillThere(peerId, serial))
                    co_return;
                co_await pc->setLocalDescription(answer);
                if (!self || !stillThere(peerId, serial))
                    co_return;
                sendPeerSignal(peerId, sdpPayload(answer));
            }
        } catch (const std::exception &e) {
            qCInfo(lcGroup) << "signal from" << peerId << e.what();
            // A failed description also drops a candidate in the same message, as it would have
            // nothing to belong to.
            co_return;
        }
    }
    const QJsonValue ice = data.value(QLatin1String("ice"));
    if (!ice.isObject() || !self)
        co_return;
    // The peer is looked up afresh, as the steps above may have waited. A candidate for an unknown
    // peer makes no participant.
    GroupCallPeer *p = findPeer(peerId);
    const std::optional<IceCandidate> candidate = iceCandidateFromPayload(ice.toObject().toVariantMap());
    if (!p || !candidate)
        co_return;
    if (p->remoteDescriptionSet)
        addRemoteCandidate(p->pc.get(), *candidate);
    else
        p->queuedCandidates.append(*candidate);
}

void GroupCallSession::onPeerTrack(const QString &peerId, const TrackEvent &event)
{
    GroupCallPeer *p = findPeer(peerId);
    if (!p || !event.track)
        return;
    // Audio and video come as separate events, and the stream of the first is kept for both. A
    // track that comes without a stream gets one of its own: for peer "7" it is named "peer-7".
    if (!p->remoteStream)
        p->remoteStream = event.streams.isEmpty() ? std::make_shared<MediaStream>(QStringLiteral("peer-") + peerId)
                                                  : event.streams.first();
    if (!p->remoteStream->trackById(event.track->id()))
        p->remoteStream->addTrack(event.track);
    if (event.track->kind() == MediaKind::Video && p->renderer)
        p->renderer->setSource(p->remoteStream, event.track->id());
    notify();
}

void GroupCallSession::onPeerState(const QString &peerId, PeerConnectionState state)
{
    // Only a connection coming up counts: a participant goes only by "left".
    if (state != PeerConnectionState::Connected)
        return;
    GroupCallPeer *p = findPeer(peerId);
    if (!p)
        return;
    p->connected = true;
    markLive();
    // Somebody who has just connected has missed earlier changes, so the present state is sent
    // again.
    sendOwnMediaState();
    notify();
}

void GroupCallSession::setMic(bool on)
{
    m_micOn = on;
    // The tracks are switched off, not removed, so the connections need no new offer.
    if (m_localStream) {
        for (const auto &track : m_localStream->audioTracks())
            track->setEnabled(on);
    }
    sendOwnMediaState();
    notify();
}

void GroupCallSession::setCamera(bool on)
{
    // Without an own picture the state stays as it is, and the others are not told of a camera
    // that does not exist.
    if (!hasLocalVideoTrack())
        return;
    m_camOn = on;
    for (const auto &track : m_localStream->videoTracks())
        track->setEnabled(on);
    sendOwnMediaState();
    notify();
}

QCoro::Task<> GroupCallSession::flipCamera()
{
    QPointer<GroupCallSession> self(this);
    if (!hasLocalVideoTrack())
        co_return;
    try {
        co_await m_engine.switchCamera(m_localStream->videoTracks().first());
        if (!self)
            co_return;
        // Turned only after the switch has succeeded, so the flag keeps matching the camera in
        // use.
        m_frontCamera = !m_frontCamera;
        notify();
    } catch (const std::exception &e) {
        // Unsupported on this platform: the mirroring stays as it is.
        qCInfo(lcGroup) << "flip:" << e.what();
    }
}

void GroupCallSession::leave(const QString &reason)
{
    if (!inCall())
        return;
    // Sent before endCall(), which lets the socket go.
    send({{QStringLiteral("op"), QStringLiteral("leave")}});
    // "ended" and "left" are ordinary ends; other reasons, such as "noAnswer" and "declined", put
    // the call in the failed phase.
    const bool ended = reason == QLatin1String("ended") || reason == QLatin1String("left");
    endCall(ended ? GroupCallPhase::ended : GroupCallPhase::failed, reason);
}

// The common end of every call. The phase is set last, so whoever hears the change finds peers,
// socket and media already gone and the reason in place.
void GroupCallSession::endCall(GroupCallPhase phase, const QString &reason)
{
    ++m_generation;
    m_endReason = reason;
    m_noAnswer.stop();
    if (m_ringback)
        m_ringback(false);
    if (QWebSocket *socket = m_socket) {
        // Cleared and disconnected first, so that closing the socket is not taken for a lost call.
        m_socket = nullptr;
        socket->disconnect(this);
        // It goes once its close is through, so that what was sent last
        // (the "leave") still leaves; at the latest after a few seconds.
        socket->setParent(nullptr);
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, &QObject::deleteLater);
        socket->close();
    }
    // The connections are closed before the local stream they send from is disposed of.
    for (const auto &p : m_peers)
        closePeer(*p);
    m_peers.clear();
    m_offerQueue.clear();
    if (m_localStream) {
        m_localStream->dispose();
        m_localStream.reset();
    }
    if (!m_disposed)
        m_localRenderer->clear();
    setPhase(phase);
}

void GroupCallSession::dispose()
{
    if (m_disposed)
        return;
    // Leaves while m_disposed is still false, so a running call ends in the usual way and its last
    // change is still announced. In idle the leave does nothing; the flag and the new generation
    // then make a waiting start() release its media and stop.
    leave(QStringLiteral("ended"));
    m_disposed = true;
    ++m_generation;
}
