/*
 * Runs a voice connection to a child's device from the request to the teardown. start() opens the
 * microphone and sends a "start" frame; the "started" reply brings the session id, setupPeer()
 * makes the connection and its offer, and later "signal" frames carry the answer and candidates
 * until onPeerState() reports the connection up. From then on setMic() switches the voice, and the
 * data channel exchanges both sides' microphone states. Every ending of an active session goes
 * through finish(). Because the coroutines can be overtaken while they wait, they compare
 * m_attempt and m_peerGen with the values they began with before going on.
 */
#include "app/live/talk_session.h"

#include "app/live/live_signalling.h"
#include "app/live/media_session_support.h"
#include "app/live/relay_frame_assembler.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/live_frame_sender.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_sender.h"

#include <QJsonDocument>
#include <QJsonObject>


TalkSession::TalkSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QObject *parent)
    : QObject(parent), m_session(session), m_engine(engine), m_device(std::move(device)),
      m_micChain(new MediaStepChain(this))
{
    m_startTimer.setSingleShot(true);
    m_idleTimer.setSingleShot(true);
    // The phase is checked again because the timer belongs to the start-up alone; a session that
    // is connected or over is left as it is.
    connect(&m_startTimer, &QTimer::timeout, this, [this] {
        if (m_phase == TalkPhase::starting)
            fail(QStringLiteral("timeout"));
    });
    connect(&m_idleTimer, &QTimer::timeout, this, &TalkSession::onIdleTimeout);
}

// Deleting a running session still tells the other side: dispose() sends the "end" frame and
// releases the microphone and the connection.
TalkSession::~TalkSession()
{
    if (!m_disposed)
        dispose();
}

// Defined here rather than in the header because QPointer needs the complete DataChannel type to
// hand out the pointer. Null before set-up, after the end and once the channel object is deleted.
webrtc::DataChannel *TalkSession::channel() const
{
    return m_channel;
}

void TalkSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

// --- Start ------------------------------------------------------------------------

QCoro::Task<> TalkSession::start(bool withMic)
{
    // The session can be deleted during any co_await, so this guard has to be tested before a
    // member is touched again.
    QPointer<TalkSession> self(this);
    if (isActive() || m_disposed)
        co_return;
    // The object is reused, so everything a former run left behind is cleared before the first
    // wait.
    m_outcome.reset();
    m_speaking = false;
    m_childMicOn = false;
    m_sid.reset();
    m_ice.reset();
    m_candidates.reset();
    m_signals.stopWaiting();
    m_signals.reset();
    m_micRequested = withMic;
    m_phase = TalkPhase::starting;
    // finish() raises the number too. A first run has 1, its end makes it 2 and the next start 3,
    // so work of the first run that wakes up late sees that it no longer matches.
    const int attempt = ++m_attempt;
    notify();

    std::shared_ptr<webrtc::MediaStream> stream;
    // An exception just leaves the stream empty, which is then treated like a stream without audio
    // tracks: the outcome is "noMic".
    try {
        webrtc::MediaConstraints constraints;
        constraints.audio = true;
        constraints.video = false;
        stream = co_await m_engine.getUserMedia(constraints);
    } catch (...) {
    }
    if (!self)
        co_return;
    // The session was ended while the microphone was being opened. The stream is not in m_mic yet,
    // so finish() could not release it and it must be disposed of here, or the microphone would
    // stay open.
    if (attempt != m_attempt || !isActive()) {
        if (stream)
            stream->dispose();
        co_return;
    }
    if (!stream || stream->audioTracks().isEmpty()) {
        if (stream)
            stream->dispose();
        fail(QStringLiteral("noMic"));
        co_return;
    }
    // The microphone is open from now on but delivers silence until setMic(true) enables the
    // tracks.
    for (const auto &track : stream->audioTracks())
        track->setEnabled(false);
    m_mic = stream;
    // Subscribed before the "start" frame goes out, so that a quick reply is not missed.
    m_subscription = connect(&m_session.channel(), &FamilyRealtimeChannel::liveSession, this, &TalkSession::handleLiveFrame);
    // The 30 seconds begin after the microphone was opened, so time spent on a permission question
    // does not count.
    m_startTimer.start(m_timings.wait(TalkTimings::startSeconds));
    restartIdleTimer();

    OutgoingLiveFrame frame;
    frame.op = QStringLiteral("start");
    frame.deviceId = m_device.id;
    frame.kind = QStringLiteral("talk");
    bool sent = false;
    try {
        co_await sendLiveFrame(m_session.channel(), m_session.store(), std::move(frame));
        sent = true;
    } catch (...) {
    }
    // A reply may be handled before the send returns. If it already ended this run, a failed send
    // must not overwrite that outcome.
    if (!self || attempt != m_attempt)
        co_return;
    if (!sent)
        fail(QStringLiteral("failed"));
}

// --- Frames -----------------------------------------------------------------------

void TalkSession::handleLiveFrame(const LiveSessionEvent &frame)
{
    if (frame.log || m_disposed || !isActive())
        return;
    // Until the id is known, frames are matched by device and kind; afterwards the id alone
    // decides. An "error" can therefore end the session only before "started".
    if (!m_sid) {
        if (frame.deviceId != m_device.id || frame.kind != QLatin1String("talk"))
            return;
        if (frame.op == QLatin1String("error")) {
            fail(remoteControlOutcomeForCode(frame.code));
            return;
        }
        if (frame.op != QLatin1String("started") || !frame.sid)
            return;
        // Storing the id also guards against duplicates: a second "started" no longer reaches this
        // branch, and no later branch handles it.
        m_sid = frame.sid;
        m_ice = frame.ice;
        startDetached(setupPeer(m_attempt));
        return;
    }
    if (frame.sid != m_sid)
        return;
    if (frame.op == QLatin1String("ready")) {
        startDetached(onReady(m_attempt));
    } else if (frame.op == QLatin1String("signal")) {
        startDetached(applyRemoteSignal(frame.data, m_attempt));
    } else if (frame.op == QLatin1String("end")) {
        // The other side has ended the session already, so no "end" frame is sent back. Any reason
        // other than "parent" counts as "device".
        m_outcome = frame.reason == QLatin1String("parent") ? QStringLiteral("parent") : QStringLiteral("device");
        finish(TalkPhase::ended);
    }
}

QCoro::Task<> TalkSession::onReady(int attempt)
{
    // A second "ready" asks for a new connection; a first one during the
    // set-up sends the held offer once the set-up made it.
    const bool again = m_signals.ready();
    if (m_signals.readyCame() && again && attempt == m_attempt)
        co_await setupPeer(attempt);
}

// Makes a connection and its offer, at the first "started" and again for a repeated "ready". After
// each wait the run and the connection generation are checked, since the raw pointers used here
// may belong to a connection that is gone.
QCoro::Task<> TalkSession::setupPeer(int attempt)
{
    QPointer<TalkSession> self(this);
    m_signals.offerStarted();
    try {
        std::unique_ptr<webrtc::PeerConnection> pc = m_engine.createPeerConnection(peerConfiguration(m_ice));
        if (!isActive() || attempt != m_attempt) {
            retirePeerConnection(std::move(pc));
        } else {
            // A repeated "ready" renegotiates: the connection it replaces is
            // closed, so the child never holds two that carry the voice.
            if (m_pc) {
                retirePeerConnection(std::move(m_pc));
                ++m_replaced;
            }
            // The channel, the sender and the collected candidates belong to the old connection
            // and must not be used with the new one.
            m_channel.clear();
            m_sender = nullptr;
            m_candidates.reset();
            const int gen = ++m_peerGen;
            m_pc = std::move(pc);
            webrtc::PeerConnection *raw = m_pc.get();
            if (m_mic) {
                for (const auto &track : m_mic->audioTracks())
                    m_sender = raw->addTrack(track, {m_mic});
            }
            // Created before the offer so that the offer already includes the channel and no
            // second negotiation is needed for it.
            m_channel = raw->createDataChannel(QStringLiteral("talk"), liveDataChannelOptions());
            connect(m_channel, &webrtc::DataChannel::textMessage, this, &TalkSession::handleChannelMessage);
            connect(m_channel, &webrtc::DataChannel::stateChanged, this, [this](webrtc::DataChannelState state) {
                // setMic() may run before the channel is open, and its message is then dropped.
                // Sending the state on opening makes up for that.
                if (state == webrtc::DataChannelState::Open)
                    sendSpeakingState();
            });
            connect(raw, &webrtc::PeerConnection::iceCandidate, this, [this, raw](const webrtc::IceCandidate &c) {
                // Guards against late candidates of a replaced connection, which would otherwise
                // be sent as if they belonged to the current one.
                if (raw == m_pc.get())
                    onLocalIceCandidate(c);
            });
            connect(raw, &webrtc::PeerConnection::connectionStateChanged, this,
                    [this, raw](webrtc::PeerConnectionState state) { onPeerState(raw, state); });
            // The track was added so that the offer contains audio, but a silent parent sends
            // nothing, so the sender is paused and emptied. setMic() can put the track back later
            // without a new offer. If the parent is speaking during a renegotiation, the track
            // stays in place.
            if (m_sender && !m_speaking) {
                webrtc::RtpSender *sender = m_sender;
                co_await setSenderActive(sender, false);
                if (self && gen == m_peerGen)
                    co_await sender->replaceTrack(nullptr);
            }
            if (self && attempt == m_attempt && gen == m_peerGen) {
                webrtc::SessionDescription offer = co_await raw->createOffer();
                if (self && attempt == m_attempt && gen == m_peerGen) {
                    co_await raw->setLocalDescription(offer);
                    // The offer is passed on only once it is set as the local description, so an
                    // answer cannot arrive for an offer that is not in place yet.
                    if (self && attempt == m_attempt && gen == m_peerGen)
                        m_signals.send({{QStringLiteral("sdp"), QVariantMap{{QStringLiteral("type"), offer.type},
                                                                               {QStringLiteral("sdp"), offer.sdp}}}});
                }
            }
        }
    } catch (...) {
        // The start timer ends a session that cannot come up.
    }
    // In a stale run m_signals may already serve a newer start, so it is left alone. A failed
    // set-up of the current run does reach offerDone(), because the exception was caught above.
    if (!self || attempt != m_attempt)
        co_return;
    m_signals.offerDone();
}

void TalkSession::sendSignal(const QVariantMap &payload)
{
    OutgoingLiveFrame frame = liveFrame(QStringLiteral("signal"), m_sid);
    frame.data = payload;
    sendFrameQuietly(m_session, frame);
}

// The data is taken by value because the coroutine may outlive the frame it came from. A signal
// that arrives before there is a connection is dropped.
QCoro::Task<> TalkSession::applyRemoteSignal(QVariantMap data, int attempt)
{
    QPointer<TalkSession> self(this);
    webrtc::PeerConnection *pc = m_pc.get();
    if (!pc)
        co_return;
    const int gen = m_peerGen;
    if (const std::optional<QString> sdp = answerIn(data)) {
        try {
            // A named value: GCC 12 destroys a braced temporary passed to a
            // coroutine's by-value parameter twice.
            webrtc::SessionDescription answer{QStringLiteral("answer"), *sdp};
            co_await pc->setRemoteDescription(answer);
        } catch (...) {
            co_return;
        }
        if (!self || attempt != m_attempt || gen != m_peerGen)
            co_return;
        // One signal may carry both an answer and a candidate. The answer is applied and reported
        // first, since WebRTC takes remote candidates only after a remote description.
        m_candidates.answered(m_pc.get());
    }
    if (const std::optional<webrtc::IceCandidate> candidate = iceCandidateOfSignal(data))
        m_candidates.take(m_pc.get(), *candidate);
}

void TalkSession::onLocalIceCandidate(const webrtc::IceCandidate &candidate)
{
    if (!candidate.candidate.isEmpty())
        m_signals.send(iceSignalPayload(candidate));
}

void TalkSession::onPeerState(webrtc::PeerConnection *pc, webrtc::PeerConnectionState state)
{
    // finish() and setupPeer() take a connection out of m_pc before retiring it, so the "closed"
    // state of a connection this session shut down itself stops here and is not reported as a
    // failure.
    if (pc != m_pc.get() || !isActive())
        return;
    using S = webrtc::PeerConnectionState;
    if (state == S::Connected) {
        m_startTimer.stop();
        if (m_phase != TalkPhase::connected) {
            m_phase = TalkPhase::connected;
            notify();
        }
        // The phase must already be connected, or setMic() would return without effect. The
        // exchange uses the request up, so a later reconnect does not switch the microphone on
        // again.
        if (std::exchange(m_micRequested, false))
            setMic(true);
    } else if (state == S::Failed || state == S::Closed) {
        // A connection this session did not close that turns "closed" was
        // ended from the other side: the same as a failed one.
        fail(QStringLiteral("failed"));
    }
}

// --- Push to talk ------------------------------------------------------------------

void TalkSession::setMic(bool on)
{
    // Done before the phase check so that switching off while still connecting withdraws the wish
    // given to start(true).
    if (!on)
        m_micRequested = false;
    if (m_phase != TalkPhase::connected || on == m_speaking)
        return;
    m_speaking = on;
    if (m_mic) {
        // Takes effect at once, so the voice stops with the tap even though the change to the
        // sender follows asynchronously.
        for (const auto &track : m_mic->audioTracks())
            track->setEnabled(on);
    }
    if (m_sender) {
        webrtc::RtpSender *sender = m_sender;
        std::shared_ptr<webrtc::MediaStreamTrack> track =
            on && m_mic && !m_mic->audioTracks().isEmpty() ? m_mic->audioTracks().first() : nullptr;
        QPointer<TalkSession> self(this);
        const int gen = m_peerGen;
        const QPointer<MediaStepChain> chain(m_micChain);
        MediaStepChain::Step step = [self, sender, track, on, gen]() -> QCoro::Task<bool> {
                // A step of a connection that was replaced or closed meanwhile does nothing.
                if (!self || self->m_peerGen != gen || self->m_sender != sender)
                    co_return false;
                // Switching on puts the track in before the sender is activated; switching off
                // goes in reverse order. The sender is thus not active without a track.
                if (on) {
                    co_await sender->replaceTrack(track);
                    if (self && self->m_peerGen == gen)
                        co_await setSenderActive(sender, true);
                } else {
                    co_await setSenderActive(sender, false);
                    if (self && self->m_peerGen == gen)
                        co_await sender->replaceTrack(nullptr);
                }
                co_return true;
        };
        // The lambda captures nothing and takes its values as parameters, because a coroutine
        // copies parameters into its own frame while captures would vanish with the temporary
        // lambda at the first wait. The step stays in that frame while the chain runs it.
        startDetached([](QPointer<MediaStepChain> chain, MediaStepChain::Step step) -> QCoro::Task<> {
            if (chain)
                co_await chain->run(step);
        }(chain, step));
    }
    sendSpeakingState();
    restartIdleTimer();
    notify();
}

void TalkSession::sendSpeakingState()
{
    sendOnChannel({{QStringLiteral("speaking"), m_speaking}});
}

// Nothing is queued: with no channel, a channel that is not open or a send that throws, the
// message is lost and the result is false. A speaking state goes out as {"speaking":true}.
bool TalkSession::sendOnChannel(const QVariantMap &message)
{
    if (!m_channel || m_channel->state() != webrtc::DataChannelState::Open)
        return false;
    try {
        m_channel->sendText(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact)));
    } catch (...) {
        return false;
    }
    return true;
}

void TalkSession::handleChannelMessage(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Text that is not a JSON object, or whose "mic" is not a boolean, is ignored: {"mic":1}
    // changes nothing and does not prolong the session.
    if (!doc.isObject() || !doc.object().value(QLatin1String("mic")).isBool())
        return;
    m_childMicOn = doc.object().value(QLatin1String("mic")).toBool();
    restartIdleTimer();
    notify();
}

void TalkSession::restartIdleTimer()
{
    m_idleTimer.start(m_timings.wait(TalkTimings::idleSeconds));
}

void TalkSession::onIdleTimeout()
{
    // An open microphone re-arms the timer instead of ending the talk. If the parent speaks from
    // second 0 to 200, the timer fires at 180 and starts over, the switch-off at 200 restarts it,
    // and the session ends at 380 if nothing else happens.
    if (m_speaking || m_childMicOn) {
        restartIdleTimer();
        return;
    }
    if (isActive())
        startDetached(end(QStringLiteral("idle")));
}

// --- End ---------------------------------------------------------------------------

QCoro::Task<> TalkSession::end(QString reason)
{
    // Not a coroutine: the reason is kept before anything waits.
    if (isActive())
        m_endReason = std::move(reason);
    return runEnd();
}

QCoro::Task<> TalkSession::runEnd()
{
    QPointer<TalkSession> self(this);
    if (!isActive())
        co_return;
    const QString reason = m_endReason;
    const int attempt = m_attempt;
    m_outcome = reason;
    if (m_sid) {
        // The id is taken out before the wait, so the "end" frame is not sent twice. A second
        // end() during the wait finds no id and finishes at once; the first one then sees a
        // changed attempt and returns.
        const std::optional<QString> sid = std::exchange(m_sid, std::nullopt);
        m_startTimer.stop();
        m_idleTimer.stop();
        try {
            OutgoingLiveFrame frame = liveFrame(QStringLiteral("end"), sid);
            co_await sendLiveFrame(m_session.channel(), m_session.store(), std::move(frame));
        } catch (...) {
        }
        if (!self || attempt != m_attempt || !isActive())
            co_return;
    }
    m_outcome = reason;
    finish(TalkPhase::ended);
}

// Unlike end(), this does not wait for the "end" frame to be sent. The outcome is set before
// finish() because finish() notifies the listeners, who read it.
void TalkSession::fail(const QString &outcome)
{
    if (!isActive())
        return;
    m_outcome = outcome;
    if (m_sid)
        sendFrameQuietly(m_session, liveFrame(QStringLiteral("end"), std::exchange(m_sid, std::nullopt)));
    finish(TalkPhase::failed);
}

void TalkSession::finish(TalkPhase finalPhase)
{
    if (m_phase == TalkPhase::idle) {
        m_phase = finalPhase;
        notify();
        return;
    }
    if (!isActive())
        return;
    m_startTimer.stop();
    m_idleTimer.stop();
    QObject::disconnect(m_subscription);
    m_subscription = {};
    // From here on every waiting coroutine and every queued microphone step of this run is stale.
    ++m_attempt;
    ++m_peerGen;
    m_channel.clear();
    m_sender = nullptr;
    // Microphone and connection move into locals before notify(). A listener may call start() from
    // changed() and fill the members anew; what follows then still releases the old objects and
    // not the new ones.
    std::shared_ptr<webrtc::MediaStream> mic = std::exchange(m_mic, nullptr);
    std::unique_ptr<webrtc::PeerConnection> pc = std::move(m_pc);
    m_speaking = false;
    m_childMicOn = false;
    m_micRequested = false;
    m_signals.stopWaiting();
    m_phase = finalPhase;
    notify();
    if (mic)
        mic->dispose();
    if (pc)
        retirePeerConnection(std::move(pc));
}

void TalkSession::dispose()
{
    if (m_disposed)
        return;
    if (isActive()) {
        m_outcome = QStringLiteral("parent");
        if (m_sid)
            sendFrameQuietly(m_session, liveFrame(QStringLiteral("end"), std::exchange(m_sid, std::nullopt)));
        // Set before finish() so that its notify() stays silent. A disposed session cannot be
        // started again, and further calls return at the top.
        m_disposed = true;
        finish(TalkPhase::ended);
    }
    m_disposed = true;
    QObject::disconnect(m_subscription);
    m_subscription = {};
    m_startTimer.stop();
    m_idleTimer.stop();
    disconnect(this, &TalkSession::changed, nullptr, nullptr);
}
