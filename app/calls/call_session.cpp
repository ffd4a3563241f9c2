/*
 * Runs one call from ringing to its end over two paths: live frames on the family channel carry
 * start, signals and end, while a WebRTC peer connection carries sound, picture and the media
 * flags. placeCall opens the media and sends start; the "started" reply brings the sid and leads
 * to setUpPeer, which makes the offer, and the answer and candidates come back through
 * applySignal. m_state holds what the page shows, and changed announces it. Coroutines that use
 * the session after a wait check a QPointer first, as it may be destroyed meanwhile. Ending,
 * failing and disposing of a live call meet in teardown.
 */
#include "app/calls/call_session.h"

#include "app/calls/call_media.h"
#include "app/calls/call_peer.h"
#include "app/calls/looping_sound.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/realtime_events.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/webrtc_error.h"

#include <QPointer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <coroutine>

using namespace webrtc;

namespace {
Q_LOGGING_CATEGORY(lcCall, "tlm.calls")
const QString kCall = QStringLiteral("call");

// Waits for the session's next mediaSettled, or for the session to go
// (QCoro 0.8's signal awaiter, built with GCC 12, does not resume when
// the sender goes, and its frames would stay allocated).
class MediaSettled
{
public:
    explicit MediaSettled(CallSession *session)
        : m_session(session)
    {
    }
    // With the session already gone no signal could come, so the coroutine goes straight on.
    bool await_ready() const { return !m_session; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // Whichever signal comes first drops both connections before it resumes: a coroutine may
        // be resumed only once per wait, and this awaiter lives in the frame that the resume may
        // end.
        const auto resume = [this, waiting] {
            QObject::disconnect(m_settled);
            QObject::disconnect(m_gone);
            waiting.resume();
        };
        m_settled = QObject::connect(m_session, &CallSession::mediaSettled, m_session, resume);
        // Qt clears QPointers before it emits destroyed, so the resumed coroutine already sees its
        // session as null.
        m_gone = QObject::connect(m_session, &QObject::destroyed, resume);
    }
    void await_resume() const {}

private:
    QPointer<CallSession> m_session;
    QMetaObject::Connection m_settled;
    QMetaObject::Connection m_gone;
};
} // namespace

QString callErrorReason(std::optional<int> code)
{
    // A missing code becomes -1, which no case matches, so it reads as failed just like an
    // unlisted code. The results are keys that CallScreen::statusText looks up.
    switch (code.value_or(-1)) {
    case 806:
    case 403:
        return QStringLiteral("forbidden");
    case 800:
    case 400:
        return QStringLiteral("unsupported");
    case 820:
    case 410:
        return QStringLiteral("missed");
    default:
        return QStringLiteral("failed");
    }
}

QString callEndReason(const std::optional<QString> &reason)
{
    // A missing reason also counts as declined, because an empty optional never equals a text.
    return reason == QStringLiteral("parent") ? QStringLiteral("parent") : QStringLiteral("declined");
}

CallSession::CallSession(SignedInSession &session, MediaEngine &engine, ChildDevice device, bool video, bool answering,
                         std::optional<QString> ringId, QObject *parent)
    : CallSession(session, engine, std::move(device), video, answering, std::move(ringId), nullptr, nullptr, parent)
{
}

// Renderers passed in stay with the caller and can serve several calls in turn. For null the
// session makes its own as children, so a call can also run without a page.
CallSession::CallSession(SignedInSession &session, MediaEngine &engine, ChildDevice device, bool video, bool answering,
                         std::optional<QString> ringId, VideoRenderer *remote, VideoRenderer *local, QObject *parent)
    : QObject(parent), m_session(session), m_channel(&session.channel()), m_engine(engine), m_device(std::move(device)),
      m_video(video), m_answering(answering), m_ringId(std::move(ringId)), m_timings(callTimings()),
      m_remoteRenderer(remote ? remote : new VideoRenderer(this)), m_localRenderer(local ? local : new VideoRenderer(this))
{
    m_noAnswerTimer.setSingleShot(true);
    m_noAnswerTimer.setInterval(m_timings.noAnswerMs);
    // The phase is checked so that a timeout arriving late cannot end a call that has connected.
    connect(&m_noAnswerTimer, &QTimer::timeout, this, [this] {
        if (m_state.phase == CallPhase::ringing)
            endCall(QStringLiteral("noAnswer"));
    });
    // A lost connection may recover by itself, so the call ends only when it stays lost for this
    // interval; Connected stops the timer.
    m_disconnectedTimer.setSingleShot(true);
    m_disconnectedTimer.setInterval(m_timings.disconnectedMs);
    connect(&m_disconnectedTimer, &QTimer::timeout, this, [this] { endCall(QStringLiteral("network")); });
    // Set by the first drawn frame and not by the arrival of the track, so the page does not show
    // an empty picture.
    connect(m_remoteRenderer, &VideoRenderer::firstFrameRendered, this, [this] {
        m_state.remoteVideoShown = true;
        notify();
    });
}

CallSession::~CallSession()
{
    dispose();
}

void CallSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void CallSession::setPhase(CallPhase phase)
{
    m_state.phase = phase;
    // The ringback belongs to an outgoing call that rings. A sound already playing is kept, so
    // entering ringing again does not restart it; any other phase drops it.
    if (phase == CallPhase::ringing && !m_answering) {
        if (!m_ringback) {
            m_ringback = makeLoopingSound(QStringLiteral("sounds/ringback.wav"));
            m_ringback->play();
        }
    } else {
        m_ringback.reset();
    }
    notify();
}

void CallSession::failCall(const QString &reason)
{
    // Set before teardown, whose change of phase emits changed: the page reads the reason at that
    // moment.
    m_state.endReason = reason;
    teardown(CallPhase::failed);
}

QCoro::Task<> CallSession::placeCall()
{
    // Keeps a second request from starting a call over one that is running, and a disposed session
    // from coming back.
    if (isLiveCallPhase(m_state.phase) || m_disposed)
        co_return;
    QPointer<CallSession> self(this);
    m_state.endReason.reset();
    m_closing = false;
    // Not awaited here: the task runs on by itself and leaves its outcome in m_media, where both
    // this method and onStarted can wait for it.
    openMedia();
    if (!m_answering) {
        // An outgoing call waits first, so the child's device is not rung for a call that has no
        // microphone.
        const bool ok = co_await waitForMedia();
        if (!self || m_closing)
            co_return;
        if (!ok) {
            failCall(QStringLiteral("noMedia"));
            co_return;
        }
        // Before sendStart, because startRinging connects onFrame and the "started" reply must
        // find it listening.
        startRinging();
        sendStart();
        co_return;
    }
    // Answering a ring: the start frame leaves before the media are open.
    startRinging();
    sendStart();
    const bool ok = co_await waitForMedia();
    if (!self)
        co_return;
    // The call may have ended during the wait; its end has been reported then and must not be
    // replaced by noMedia.
    if (!ok && isLiveCallPhase(m_state.phase)) {
        // Ends the call on the service as a hang-up does, then fails.
        if (m_state.sid)
            sendFrame({.op = QStringLiteral("end"), .sid = m_state.sid});
        else
            endOnceStarted();
        failCall(QStringLiteral("noMedia"));
    }
}

QCoro::Task<bool> CallSession::openMedia()
{
    QPointer<CallSession> self(this);
    m_media = Media::opening;
    MediaConstraints constraints;
    constraints.audio = true;
    constraints.video = m_video;
    const CallMedia media = co_await openCallMedia(m_engine, constraints);
    std::shared_ptr<MediaStream> stream = media.stream;
    const bool noCamera = media.noCamera;
    // With the session gone nobody else would release this stream, and the microphone and camera
    // would stay in use.
    if (!self) {
        if (stream)
            stream->dispose();
        co_return false;
    }
    if (stream && (m_closing || m_disposed)) {
        // Torn down while the media opened: release them at once.
        stream->dispose();
        stream.reset();
    }
    // Reached when the microphone did not open as well as after a teardown; the waiters are
    // released in both cases.
    if (!stream) {
        m_media = Media::failed;
        Q_EMIT mediaSettled();
        co_return false;
    }
    m_localStream = stream;
    if (noCamera) {
        // camOn goes off as well, so the flags sent to the child's device say that no picture
        // comes from here.
        m_state.noCamera = true;
        m_state.camOn = false;
    }
    if (m_video && !noCamera)
        m_localRenderer->setSource(stream);
    // Set before the signal, because the waiters resume inside the emit and read m_media at once.
    m_media = Media::open;
    Q_EMIT mediaSettled();
    notify();
    co_return true;
}

QCoro::Task<bool> CallSession::waitForMedia()
{
    QPointer<CallSession> self(this);
    // The state decides and the signal only wakes, so a caller that comes after the media settled
    // does not wait at all.
    while (self && m_media == Media::opening)
        co_await MediaSettled(this);
    // self is tested first, as m_media may not be read from a destroyed session.
    co_return self && m_media == Media::open;
}

void CallSession::startRinging()
{
    setPhase(CallPhase::ringing);
    // One connection per call: a second one would handle each frame twice. teardown drops it.
    if (m_channel && !m_frames)
        m_frames = connect(m_channel, &FamilyRealtimeChannel::liveSession, this, &CallSession::onFrame);
    m_noAnswerTimer.start();
}

void CallSession::sendStart()
{
    OutgoingLiveFrame start{.op = QStringLiteral("start"), .deviceId = m_device.id, .kind = kCall, .video = m_video};
    if (m_answering && m_ringId)
        start.answer = m_ringId;
    // The start frame is the one with a failure handler: if it does not get out, no "started" can
    // follow and the call would ring until the no-answer timer. The phase is checked because the
    // call may have ended while the frame was being sent.
    sendFrame(start, [this] {
        if (isLiveCallPhase(m_state.phase))
            failCall(QStringLiteral("failed"));
    });
}

void CallSession::sendFrame(OutgoingLiveFrame frame, std::function<void()> onFailure)
{
    m_outbox.append({std::move(frame), std::move(onFailure)});
    // A pump that is already running picks the new frame up in its loop; a second one beside it
    // could overtake the first.
    if (!m_pumping)
        pumpFrames();
}

QCoro::Task<> CallSession::pumpFrames()
{
    // One frame at a time, so that the child's device sees them in order.
    QPointer<CallSession> self(this);
    m_pumping = true;
    while (self && !m_outbox.isEmpty() && m_channel) {
        // Taken out before the wait, so a teardown meanwhile clears the frames behind it and
        // leaves this one alone.
        Outgoing next = m_outbox.takeFirst();
        bool sent = true;
        try {
            co_await sendLiveFrame(*m_channel, m_session.store(), next.frame);
        } catch (const std::exception &e) {
            qCInfo(lcCall) << "frame" << next.frame.op << "not sent:" << e.what();
            sent = false;
        }
        if (!self)
            co_return;
        // The handler works on the session, so it may run only after the check above.
        if (!sent && next.onFailure)
            next.onFailure();
    }
    if (self)
        m_pumping = false;
}

void CallSession::sendSignal(const QVariantMap &payload)
{
    sendFrame({.op = QStringLiteral("signal"), .sid = m_state.sid, .data = payload});
}

void CallSession::onFrame(const LiveSessionEvent &event)
{
    if (event.log || m_closing)
        return;
    // Until the sid is known a frame is matched by device and kind; from then on the sid alone
    // decides, so frames of another session with the same device are passed over.
    if (!m_state.sid) {
        if (event.deviceId != m_device.id || event.kind != kCall)
            return;
        if (event.op == QLatin1String("started") && event.sid) {
            m_state.sid = event.sid;
            // Also returns while the media are still opening: an answering call sends its start
            // before they are ready, and onStarted waits for them.
            onStarted(*event.sid, event.ice);
        } else if (event.op == QLatin1String("error")) {
            failCall(callErrorReason(event.code));
        }
        return;
    }
    if (event.sid != m_state.sid)
        return;
    if (event.op == QLatin1String("ready")) {
        m_state.peerReady = true;
        // Ringing stops for the ear here, although the phase stays ringing until the peer
        // connection stands.
        m_ringback.reset();
        notify();
        m_signals.release();
    } else if (event.op == QLatin1String("signal")) {
        applySignal(event.data);
    } else if (event.op == QLatin1String("end")) {
        m_state.endReason = callEndReason(event.reason);
        teardown(CallPhase::ended);
    }
}

QCoro::Task<> CallSession::onStarted(QString, std::optional<QVariantList> ice)
{
    QPointer<CallSession> self(this);
    const bool ok = co_await waitForMedia();
    // Everything is checked again after the wait: the call may have ended, and an existing m_pc
    // must not be replaced by a second connection.
    if (!self || !ok || !isLiveCallPhase(m_state.phase) || m_pc || m_closing)
        co_return;
    co_await setUpPeer(ice);
}

QCoro::Task<> CallSession::setUpPeer(std::optional<QVariantList> ice)
{
    QPointer<CallSession> self(this);
    m_pc = m_engine.createPeerConnection(callRtcConfiguration(ice));
    // Kept to compare with m_pc after each wait, as dispose may have dropped the connection
    // meanwhile.
    PeerConnection *pc = m_pc.get();
    for (const auto &track : m_localStream->audioTracks())
        pc->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, track, {m_localStream}, {}});
    if (m_video) {
        const auto videoTracks = m_localStream->videoTracks();
        for (const auto &track : videoTracks)
            pc->addTransceiver(MediaKind::Video, {TransceiverDirection::SendRecv, track, {m_localStream}, {}});
        // Without a camera the child's picture still arrives.
        if (videoTracks.isEmpty())
            pc->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    }
    // Created before the offer, like the transceivers above, so that the one offer describes them
    // all and no second round is needed.
    m_dataChannel = pc->createDataChannel(kCall);
    // Flags changed before the channel opened were not sent, so the current ones go out as soon as
    // it opens.
    connect(m_dataChannel, &DataChannel::stateChanged, this, [this](DataChannelState state) {
        if (state == DataChannelState::Open)
            sendMediaFlags();
    });
    connect(m_dataChannel, &DataChannel::textMessage, this, &CallSession::applyPeerMediaFlags);
    connect(pc, &PeerConnection::track, this, &CallSession::onRemoteTrack);
    connect(pc, &PeerConnection::iceCandidate, this, [this](const IceCandidate &c) {
        // An empty candidate only marks the end of gathering and is not passed on.
        if (c.candidate.isEmpty())
            return;
        m_signals.send({{QStringLiteral("ice"), iceCandidatePayload(c)}});
    });
    connect(pc, &PeerConnection::connectionStateChanged, this, &CallSession::onConnectionState);
    try {
        SessionDescription offer = co_await pc->createOffer();
        if (!self || m_pc.get() != pc)
            co_return;
        co_await pc->setLocalDescription(offer);
        if (!self || m_pc.get() != pc)
            co_return;
        m_signals.send({{QStringLiteral("sdp"), QVariantMap{{QStringLiteral("type"), offer.type},
                                                                {QStringLiteral("sdp"), offer.sdp}}}});
    } catch (const std::exception &e) {
        qCInfo(lcCall) << "offer:" << e.what();
        if (self && m_pc.get() == pc)
            failCall(QStringLiteral("failed"));
    }
}

QCoro::Task<> CallSession::applySignal(QVariantMap data)
{
    QPointer<CallSession> self(this);
    if (!m_pc)
        co_return;
    PeerConnection *pc = m_pc.get();
    const QVariantMap sdp = data.value(QStringLiteral("sdp")).toMap();
    const std::optional<IceCandidate> candidate = iceCandidateFromPayload(data.value(QStringLiteral("ice")));
    // One signal may carry an answer, a candidate or both. Only the first accepted answer is
    // applied.
    if (sdp.value(QStringLiteral("type")) == QLatin1String("answer") && !m_remoteAnswerSet) {
        try {
            // A named value: a braced temporary as a coroutine's by-value
            // parameter is destroyed twice by this compiler.
            const SessionDescription answer{QStringLiteral("answer"), sdp.value(QStringLiteral("sdp")).toString()};
            co_await pc->setRemoteDescription(answer);
        } catch (const std::exception &e) {
            qCInfo(lcCall) << "answer:" << e.what();
            if (self && m_pc.get() == pc)
                failCall(QStringLiteral("failed"));
            co_return;
        }
        if (!self || m_pc.get() != pc)
            co_return;
        // Set only once the connection has taken the answer, since WebRTC refuses candidates
        // before it has a remote description. Candidates that arrive during the wait are therefore
        // still queued.
        m_remoteAnswerSet = true;
        for (const IceCandidate &c : std::exchange(m_queuedRemoteCandidates, {}))
            addRemoteCandidate(c);
    }
    if (candidate) {
        // Two candidates that come before the answer wait in the queue and are added in their
        // order once it is set; a third one after it goes straight to the connection.
        if (m_remoteAnswerSet)
            addRemoteCandidate(*candidate);
        else
            m_queuedRemoteCandidates.append(*candidate);
    }
}

void CallSession::addRemoteCandidate(const IceCandidate &candidate)
{
    ::addRemoteCandidate(m_pc.get(), candidate);
}

void CallSession::onConnectionState(PeerConnectionState state)
{
    if (m_closing)
        return;
    switch (state) {
    case PeerConnectionState::Connected:
        m_noAnswerTimer.stop();
        m_disconnectedTimer.stop();
        // Set once, so a call that drops briefly and reconnects keeps counting from its first
        // connect.
        if (!m_state.connectedAt)
            m_state.connectedAt = QDateTime::currentDateTimeUtc();
        setPhase(CallPhase::connected);
        break;
    case PeerConnectionState::Failed:
    case PeerConnectionState::Closed:
        // A close we did not ask for ends the call as a failure does.
        endCall(QStringLiteral("network"));
        break;
    case PeerConnectionState::Disconnected:
        // A repeated report does not restart the wait, so it cannot put off the end of the call.
        if (!m_disconnectedTimer.isActive())
            m_disconnectedTimer.start();
        break;
    default:
        break;
    }
}

void CallSession::onRemoteTrack(const TrackEvent &event)
{
    if (!event.track)
        return;
    // The child's sound and picture are gathered in one stream: the first event's own, or a new
    // one when the event names none.
    if (!m_remoteStream)
        m_remoteStream = event.streams.isEmpty() ? std::make_shared<MediaStream>(QStringLiteral("child")) : event.streams.first();
    // The event's stream may hold the track already, so it is looked up by id to avoid adding it
    // twice.
    if (!m_remoteStream->trackById(event.track->id()))
        m_remoteStream->addTrack(event.track);
    if (event.track->kind() == MediaKind::Video)
        m_remoteRenderer->setSource(m_remoteStream);
    notify();
}

void CallSession::applyPeerMediaFlags(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    // Text that is not a JSON object is ignored, and a missing or non-boolean "video" leaves the
    // last value. {"video":false,"mic":true} hides the child's picture; "mic" is not read.
    const QJsonValue video = doc.object().value(QStringLiteral("video"));
    if (video.isBool())
        m_state.peerVideoOn = video.toBool();
    notify();
}

void CallSession::sendMediaFlags()
{
    // Nothing needs queueing while the channel is closed, as its opening sends the flags as they
    // are then.
    if (!m_dataChannel || m_dataChannel->state() != DataChannelState::Open)
        return;
    const QJsonObject flags{{QStringLiteral("video"), m_video && m_state.camOn}, {QStringLiteral("mic"), m_state.micOn}};
    try {
        m_dataChannel->sendText(QString::fromUtf8(QJsonDocument(flags).toJson(QJsonDocument::Compact)));
    } catch (const Error &e) {
        qCInfo(lcCall) << "flags:" << e.what();
    }
}

void CallSession::setMicEnabled(bool on)
{
    m_state.micOn = on;
    // The track is switched off but stays in the connection, so muting needs no new offer.
    if (m_localStream)
        for (const auto &track : m_localStream->audioTracks())
            track->setEnabled(on);
    sendMediaFlags();
    notify();
}

void CallSession::setCameraEnabled(bool on)
{
    m_state.camOn = on;
    if (m_localStream)
        for (const auto &track : m_localStream->videoTracks())
            track->setEnabled(on);
    // A disabled track still exists for the other side, so the flags have to say that the picture
    // is off.
    sendMediaFlags();
    notify();
}

QCoro::Task<> CallSession::flipCamera()
{
    QPointer<CallSession> self(this);
    if (!m_localStream || m_localStream->videoTracks().isEmpty())
        co_return;
    try {
        co_await m_engine.switchCamera(m_localStream->videoTracks().first());
        if (!self)
            co_return;
        // Turned over only after the switch succeeded, because the page mirrors the preview by
        // this value.
        m_state.frontCamera = !m_state.frontCamera;
        notify();
    } catch (const std::exception &e) {
        // Unsupported on this platform: the preview stays as it is.
        qCInfo(lcCall) << "flip:" << e.what();
    }
}

void CallSession::setSpeakerphoneQuietly(bool on)
{
    try {
        m_engine.setSpeakerphoneOn(on);
    } catch (const std::exception &) {
    }
}

void CallSession::endCall(const QString &reason)
{
    // Ending twice changes nothing: the first reason and phase stand.
    if (!isLiveCallPhase(m_state.phase))
        return;
    m_state.endReason = reason;
    // Sent directly and not through the outbox, which teardown empties a moment later.
    if (m_state.sid) {
        // The frame goes on in the background; the call ends now.
        const OutgoingLiveFrame end{.op = QStringLiteral("end"), .sid = m_state.sid};
        if (m_channel)
            startDetached(sendLiveFrame(*m_channel, m_session.store(), end));
    } else if (m_answering) {
        endOnceStarted();
    }
    // Only a hang-up with the reason "parent" counts as ended; "noAnswer" and "network" leave the
    // call failed.
    teardown(reason == QLatin1String("parent") ? CallPhase::ended : CallPhase::failed);
}

void CallSession::endOnceStarted()
{
    // The service has not told the sid yet: end the session it makes, if
    // it tells within the wait.
    if (!m_channel)
        return;
    // A child of the channel and not of this session, which may be gone before the reply comes.
    // The timer or the matching "started" deletes it, whichever is first, and its connection goes
    // with it.
    auto *waiter = new QObject(m_channel);
    QTimer::singleShot(m_timings.lateEndMs, waiter, &QObject::deleteLater);
    SignedInSession *session = &m_session;
    QPointer<FamilyRealtimeChannel> channel = m_channel;
    const QString deviceId = m_device.id;
    connect(m_channel, &FamilyRealtimeChannel::liveSession, waiter, [waiter, session, channel, deviceId](const LiveSessionEvent &e) {
        // The sid is what the wait is for, so the session can only be recognised by its device and
        // kind.
        if (e.log || e.op != QLatin1String("started") || e.deviceId != deviceId || e.kind != kCall || !e.sid)
            return;
        const OutgoingLiveFrame end{.op = QStringLiteral("end"), .sid = e.sid};
        if (channel)
            startDetached(sendLiveFrame(*channel, session->store(), end));
        waiter->deleteLater();
    });
}

void CallSession::teardown(CallPhase target)
{
    // Comes first, so that frames, connection states and media that still arrive during the steps
    // below are turned away.
    m_closing = true;
    m_noAnswerTimer.stop();
    m_disconnectedTimer.stop();
    disconnect(m_frames);
    m_frames = {};
    m_outbox.clear();
    m_signals.reset();
    if (m_pc) {
        // Disconnected before the close, or our own Closed state would be reported back as a
        // network failure. The object itself is kept until dispose, because teardown may be
        // running inside one of its signals.
        m_pc->disconnect(this);
        m_pc->close();
    }
    if (m_localStream) {
        m_localStream->dispose();
        m_localStream.reset();
    }
    m_remoteRenderer->clear();
    m_localRenderer->clear();
    m_remoteStream.reset();
    // Last, so that whoever hears changed finds the media released and the renderers cleared.
    setPhase(target);
}

void CallSession::dispose()
{
    if (m_disposed)
        return;
    // Runs while m_disposed is still false, so a live call still tells the service and sends its
    // last change.
    endCall();
    m_disposed = true;
    m_ringback.reset();
    // Still unset when no live call was there to end, for instance while an outgoing call opens
    // its media. The phase is passed back unchanged, since this only releases things.
    if (!m_closing) {
        m_closing = true;
        teardown(m_state.phase);
    }
    m_pc.reset();
    // Whoever waits for the media opening ends now: the signal it waits
    // for would never come from a session that is going.
    if (m_media == Media::opening) {
        // Changed before the signal, or the waiters would find it still opening and wait again. An
        // openMedia under way releases its stream itself when it finishes.
        m_media = Media::failed;
        Q_EMIT mediaSettled();
    }
}
