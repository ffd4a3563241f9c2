/*
 * Runs a group-call participant on a peer connection of its own. takeSignal() starts answer() or
 * apply() for the app's descriptions, and offer() starts makeOffer(); these coroutines add media,
 * negotiate, and emit the result through sendDescription(). Two queues keep candidates in step:
 * m_pending holds the app's until the remote description is set, m_held the child's own until its
 * description is out. The object may be destroyed while a coroutine is suspended, so a QPointer is
 * checked after each wait before members are used again.
 */
#include "tests/support/calls/group_peer_child.h"

#include "platform/webrtc/rtp_transceiver.h"

#include <QPointer>
#include <QTimer>

using namespace webrtc;

namespace {

// Unset values become JSON null, so the three keys are always present.
QJsonObject candidateJson(const IceCandidate &c)
{
    return {{"candidate", c.candidate},
            {"sdpMid", c.sdpMid ? QJsonValue(*c.sdpMid) : QJsonValue()},
            {"sdpMLineIndex", c.sdpMLineIndex ? QJsonValue(*c.sdpMLineIndex) : QJsonValue()}};
}

} // namespace

GroupPeerChild::GroupPeerChild(MediaEngine &engine, QString peerId, QString name, QObject *parent)
    : GroupCallParticipant(std::move(peerId), std::move(name), parent), m_engine(engine), m_pc(engine.createPeerConnection())
{
    connect(m_pc.get(), &PeerConnection::iceCandidate, this, [this](const IceCandidate &c) {
        if (c.candidate.isEmpty())
            return;
        const QJsonObject data{{"ice", candidateJson(c)}};
        // By default a candidate found before the own description went out waits in m_held. With
        // m_candidatesFirst it leaves at once, ahead of the description.
        if (m_described || m_candidatesFirst)
            Q_EMIT signalOut(data);
        else
            m_held << data;
    });
    connect(m_pc.get(), &PeerConnection::connectionStateChanged, this, [this](PeerConnectionState state) {
        if (state == PeerConnectionState::Connected)
            m_wasConnected = true;
    });
    connect(m_pc.get(), &PeerConnection::track, this, [this](const TrackEvent &e) {
        if (!e.track)
            return;
        // The app's tracks share one stream, made when the first arrives. A later video track
        // takes over as the source of the received picture.
        if (!m_remote)
            m_remote = std::make_shared<MediaStream>(QStringLiteral("app"));
        m_remote->addTrack(e.track);
        if (e.track->kind() == MediaKind::Video)
            m_received.setSource(m_remote, e.track->id());
    });
}

GroupPeerChild::~GroupPeerChild()
{
    vanish();
}

// The destructor calls this as well, so after an explicit vanish() both steps run a second time.
void GroupPeerChild::vanish()
{
    if (m_pc)
        m_pc->close();
    if (m_media)
        m_media->dispose();
}

bool GroupPeerChild::sawClose() const
{
    const PeerConnectionState s = m_pc->connectionState();
    return !m_wasConnected || s == PeerConnectionState::Closed || s == PeerConnectionState::Failed || s == PeerConnectionState::Disconnected;
}

QCoro::Task<> GroupPeerChild::addMedia(bool video)
{
    QPointer<GroupPeerChild> self(this);
    // Media is added once; a later offer finds m_media set and keeps the existing tracks.
    if (m_media)
        co_return;
    MediaConstraints constraints;
    constraints.video = video;
    std::shared_ptr<MediaStream> stream = co_await m_engine.getUserMedia(constraints);
    // If the child is gone, nobody else would take charge of the new stream, so it is disposed of
    // here.
    if (!self) {
        stream->dispose();
        co_return;
    }
    m_media = stream;
    for (const auto &track : stream->tracks())
        m_pc->addTransceiver(track->kind(), {TransceiverDirection::SendRecv, track, {stream}, {}});
}

void GroupPeerChild::sendDescription(const SessionDescription &description)
{
    Q_EMIT signalOut({{"sdp", QJsonObject{{"type", description.type}, {"sdp", description.sdp}}}});
    // Set after the description is emitted and before the held candidates, which then follow in
    // the order they were found. It stays true, so candidates of a later negotiation are no longer
    // held.
    m_described = true;
    for (const QJsonObject &held : std::exchange(m_held, {}))
        Q_EMIT signalOut(held);
}

void GroupPeerChild::offer()
{
    // The task is not awaited: QCoro runs it up to its first suspension and then from the event
    // loop. makeOffer() therefore has to catch its own errors.
    makeOffer();
}

QCoro::Task<> GroupPeerChild::makeOffer()
{
    QPointer<GroupPeerChild> self(this);
    try {
        co_await addMedia(true);
        if (!self)
            co_return;
        SessionDescription offer = co_await m_pc->createOffer();
        if (!self)
            co_return;
        co_await m_pc->setLocalDescription(offer);
        if (!self)
            co_return;
        // The local description is already set, so candidates are being gathered and sent during
        // the delay. With this object as its context, the timer does not fire after the object is
        // destroyed.
        if (m_candidatesFirst) {
            // Loopback host candidates come at once; the offer follows them.
            QTimer::singleShot(300, this, [this, offer] { sendDescription(offer); });
            co_return;
        }
        sendDescription(offer);
    } catch (const std::exception &e) {
        qWarning("group child %s: offer failed: %s", qPrintable(peerId()), e.what());
    }
}

void GroupPeerChild::takeSignal(const QJsonObject &data)
{
    const QJsonObject sdp = data.value("sdp").toObject();
    const QString type = sdp.value("type").toString();
    if (type == QLatin1String("offer")) {
        m_lastOffer = sdp.value("sdp").toString();
        // Named values: a braced temporary as a coroutine's by-value
        // parameter is destroyed twice by this compiler.
        const SessionDescription offer{type, m_lastOffer};
        answer(offer);
    } else if (type == QLatin1String("answer")) {
        const SessionDescription answerText{type, sdp.value("sdp").toString()};
        apply(answerText);
    }
    // When a signal carries both parts, the description started above may still be in progress, so
    // the candidate is queued and flushed only once m_remoteSet is true.
    if (data.value("ice").isObject()) {
        const QJsonObject ice = data.value("ice").toObject();
        IceCandidate c{ice.value("candidate").toString(), std::nullopt, std::nullopt};
        if (ice.value("sdpMid").isString())
            c.sdpMid = ice.value("sdpMid").toString();
        if (ice.value("sdpMLineIndex").isDouble())
            c.sdpMLineIndex = ice.value("sdpMLineIndex").toInt();
        m_pending << c;
        if (m_remoteSet)
            flushCandidates();
    }
}

void GroupPeerChild::flushCandidates()
{
    for (const IceCandidate &c : std::exchange(m_pending, {})) {
        // Each candidate gets its own coroutine, so one that fails does not stop the rest. Both
        // values are passed as parameters, which the coroutine keeps; captures would die with the
        // temporary lambda at the first suspension.
        [](PeerConnection *pc, IceCandidate candidate) -> QCoro::Task<> {
            try {
                co_await pc->addIceCandidate(candidate);
            } catch (const std::exception &) {
            }
        }(m_pc.get(), c);
    }
}

QCoro::Task<> GroupPeerChild::answer(SessionDescription offer)
{
    QPointer<GroupPeerChild> self(this);
    try {
        // The leading line break makes this match a media line and not text within a line:
        // "\r\nm=video 9 ..." asks for a camera, and an offer with only "m=audio" does not. Media
        // is added before the answer is created so that the answer can include it.
        co_await addMedia(offer.sdp.contains(QLatin1String("\nm=video ")));
        if (!self)
            co_return;
        co_await m_pc->setRemoteDescription(offer);
        if (!self)
            co_return;
        // Candidates can be added only after the remote description is set. From here on
        // takeSignal() flushes new ones directly.
        m_remoteSet = true;
        flushCandidates();
        SessionDescription answer = co_await m_pc->createAnswer();
        if (!self)
            co_return;
        co_await m_pc->setLocalDescription(answer);
        if (!self)
            co_return;
        sendDescription(answer);
    } catch (const std::exception &e) {
        qWarning("group child %s: answer failed: %s", qPrintable(peerId()), e.what());
    }
}

// Completes the exchange begun by makeOffer(). If the answer is refused, m_remoteSet is not set
// here and queued candidates stay in m_pending.
QCoro::Task<> GroupPeerChild::apply(SessionDescription answer)
{
    QPointer<GroupPeerChild> self(this);
    try {
        co_await m_pc->setRemoteDescription(answer);
        if (!self)
            co_return;
        m_remoteSet = true;
        flushCandidates();
    } catch (const std::exception &e) {
        qWarning("group child %s: answer not applied: %s", qPrintable(peerId()), e.what());
    }
}
