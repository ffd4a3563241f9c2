/*
 * Plays the child's end of a session. An offer goes through takeOffer() into the answer()
 * coroutine, which may add test tracks, applies the offer, releases the candidates held until then
 * and emits the answer. Channels from either end pass through accept(), so onMessage() records
 * their traffic under the channel's label and then acts on m_behaviour, which also shapes the
 * answer and the candidates sent out. close() ends the connection and the test sources, and the
 * destructor calls it.
 */
#include "tests/support/peer/child_peer.h"

#include "platform/webrtc/webrtc_error.h"

#include <QPointer>
#include <QTimer>

namespace peer {

using namespace webrtc;

MediaEngineOptions testEngineOptions(int peerLossTimeoutMs)
{
    MediaEngineOptions options;
    options.allowLoopback = true;
    options.testMediaSources = true;
    options.receiverLatencyMs = 20;
    options.peerLossTimeoutMs = peerLossTimeoutMs;
    return options;
}

ChildPeer::ChildPeer(MediaEngine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    m_pc = engine.createPeerConnection();
    connect(m_pc.get(), &PeerConnection::dataChannel, this, &ChildPeer::accept);
    connect(m_pc.get(), &PeerConnection::iceCandidate, this, [this](const IceCandidate &c) {
        if (m_behaviour == Behaviour::MalformedCandidates)
            Q_EMIT candidateReady({QStringLiteral("candidate:broken host"), c.sdpMid, c.sdpMLineIndex});
        Q_EMIT candidateReady(c);
    });
}

ChildPeer::~ChildPeer()
{
    close();
}

void ChildPeer::takeOffer(const SessionDescription &offer)
{
    if (m_behaviour == Behaviour::NeverAnswer)
        return;
    answer(offer);
}

// Takes the offer by value because the coroutine can outlive the call that started it. The object
// may be destroyed during any co_await, so each one is followed by a check of `self` before a
// member is touched.
QCoro::Task<> ChildPeer::answer(SessionDescription offer)
{
    QPointer<ChildPeer> self(this);
    try {
        // The leading newline matches "m=audio " only at the start of an SDP line, and the test of
        // m_audio keeps a later offer from adding a second track.
        if (m_sendAudio && !m_audio && offer.sdp.contains(QLatin1String("\nm=audio "))) {
            MediaConstraints audio;
            auto stream = co_await m_engine.getUserMedia(audio);
            if (!self)
                co_return;
            if (m_closed) {
                // Closed while the source opened: nothing may keep it running.
                stream->dispose();
                co_return;
            }
            m_audio = stream;
            m_pc->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, stream->audioTracks().first(), {stream}, {}});
        }
        // Only into an offer with a video section: a sender without one
        // would put packets the parent never negotiated on the transport.
        if (m_sendVideo && !m_video && offer.sdp.contains(QLatin1String("\nm=video "))) {
            MediaConstraints video;
            video.audio = false;
            video.video = true;
            auto stream = co_await m_engine.getUserMedia(video);
            if (!self)
                co_return;
            if (m_closed) {
                stream->dispose();
                co_return;
            }
            m_video = stream;
            m_pc->addTransceiver(MediaKind::Video, {TransceiverDirection::SendRecv, stream->videoTracks().first(), {stream}, {}});
        }
        co_await m_pc->setRemoteDescription(offer);
        if (!self)
            co_return;
        // Set before the loop: takeCandidate() would otherwise put each candidate straight back
        // into the list that std::exchange has just emptied.
        m_remoteSet = true;
        for (const IceCandidate &c : std::exchange(m_pendingCandidates, {}))
            takeCandidate(c);
        SessionDescription answer = co_await m_pc->createAnswer();
        if (!self)
            co_return;
        // The connection keeps its real answer; only the copy emitted below is spoiled, so the
        // fault shows on the side that receives it.
        co_await m_pc->setLocalDescription(answer);
        if (!self)
            co_return;
        if (m_behaviour == Behaviour::MalformedAnswer)
            answer.sdp = QStringLiteral("this is not an SDP answer");
        else if (m_behaviour == Behaviour::TruncatedAnswer)
            answer.sdp = answer.sdp.left(answer.sdp.indexOf(QLatin1String("a=fingerprint")));
        Q_EMIT answerReady(answer);
    } catch (const std::exception &e) {
        if (self)
            Q_EMIT failed(QString::fromUtf8(e.what()));
    }
}

void ChildPeer::takeCandidate(const IceCandidate &candidate)
{
    // Candidates can arrive ahead of the offer or while answer() is still suspended, and ICE
    // candidates can only be added once a remote description is set.
    if (!m_remoteSet) {
        m_pendingCandidates << candidate;
        return;
    }
    [](PeerConnection *pc, IceCandidate c) -> QCoro::Task<> {
        try {
            co_await pc->addIceCandidate(c);
        } catch (const std::exception &) {
            // A candidate the child cannot use changes nothing.
        }
    }(m_pc.get(), candidate);
}

DataChannel *ChildPeer::openChannel(const QString &label, const DataChannelInit &init)
{
    DataChannel *channel = m_pc->createDataChannel(label, init);
    accept(channel);
    return channel;
}

void ChildPeer::close()
{
    // Goes first, so that an answer() still waiting in getUserMedia() disposes the stream it gets
    // instead of adding it to a closed connection.
    m_closed = true;
    if (m_pc)
        m_pc->close();
    if (m_video)
        m_video->dispose();
    if (m_audio)
        m_audio->dispose();
}

QByteArray ChildPeer::sha256(const QString &label) const
{
    const auto hash = m_hashes.value(label);
    return hash ? hash->result() : QByteArray();
}

void ChildPeer::accept(DataChannel *channel)
{
    const QString label = channel->label();
    m_channels.insert(label, channel);
    m_hashes.insert(label, std::make_shared<QCryptographicHash>(QCryptographicHash::Sha256));
    connect(channel, &DataChannel::binaryMessage, this, [this, channel](const QByteArray &data) { onMessage(channel, data, true); });
    connect(channel, &DataChannel::textMessage, this,
            [this, channel](const QString &text) { onMessage(channel, text.toUtf8(), false); });
    if (channel->state() == DataChannelState::Open || m_pc->remoteDescription())
        Q_EMIT channelAccepted(channel);
}

void ChildPeer::onMessage(DataChannel *channel, const QByteArray &data, bool binary)
{
    const QString label = channel->label();
    m_bytes[label] += data.size();
    if (binary && m_hashing)
        m_hashes.value(label)->addData(data);
    else
        m_texts[label] << QString::fromUtf8(data);

    switch (m_behaviour) {
    case Behaviour::Echo:
        try {
            binary ? channel->sendBinary(data) : channel->sendText(QString::fromUtf8(data));
        } catch (const Error &) {
        }
        break;
    case Behaviour::SlowReader:
        m_slowQueue << Queued{label, data, binary};
        // One timer chain serves the whole queue; without the flag each message would start its
        // own and the pace would be lost. Five messages arriving together go back after about 20,
        // 40, 60, 80 and 100 ms, and the next tick finds the queue empty and clears the flag.
        if (!m_draining) {
            m_draining = true;
            QTimer::singleShot(20, this, &ChildPeer::drainSlowly);
        }
        break;
    case Behaviour::CloseMidTransfer:
        // The count is per label and already includes this message. With the default of 1,048,576
        // bytes and messages of 65,536, the sixteenth one closes the connection.
        if (m_bytes.value(label) >= m_closeAfter)
            close();
        break;
    default:
        break;
    }
}

void ChildPeer::drainSlowly()
{
    if (m_slowQueue.isEmpty()) {
        m_draining = false;
        return;
    }
    const Queued next = m_slowQueue.takeFirst();
    if (DataChannel *channel = m_channels.value(next.label)) {
        try {
            next.binary ? channel->sendBinary(next.data) : channel->sendText(QString::fromUtf8(next.data));
        } catch (const Error &) {
        }
    }
    QTimer::singleShot(20, this, &ChildPeer::drainSlowly);
}

} // namespace peer
