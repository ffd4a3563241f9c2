#include "app/live/camera_session.h"

#include "app/kit/access_rules.h"
#include "app/live/live_signalling.h"
#include "app/live/media_session_support.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/live_frame_sender.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/prefer_vp8_in_sdp.h"
#include "platform/webrtc/rtp_sender.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/video_renderer.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <QJsonObject>
#include <QLoggingCategory>

#include <qcoro/qcorosignal.h>

namespace {

Q_LOGGING_CATEGORY(lcCamera, "tlm.live.camera")

namespace {

// Waits for the interval on a timer the owner holds. The owner going ends
// the wait too, so a coroutine waiting in it finds the owner gone and ends
// instead of staying suspended for good.
class OwnedTimeout
{
public:
    OwnedTimeout(QObject *owner, std::chrono::milliseconds interval)
        : m_owner(owner)
        , m_interval(interval)
    {
    }
    bool await_ready() const noexcept { return !m_owner; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto *timer = new QTimer(m_owner);
        timer->setSingleShot(true);
        auto gone = std::make_shared<QMetaObject::Connection>();
        *gone = QObject::connect(timer, &QObject::destroyed, [waiting] { waiting.resume(); });
        QObject::connect(timer, &QTimer::timeout, timer, [timer, gone, waiting] {
            QObject::disconnect(*gone);
            timer->deleteLater();
            waiting.resume();
        });
        timer->start(m_interval);
    }
    void await_resume() const noexcept { }

private:
    QPointer<QObject> m_owner;
    std::chrono::milliseconds m_interval;
};

} // namespace

} // namespace

CameraSession::CameraSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QObject *parent)
    : QObject(parent), m_session(session), m_engine(engine), m_device(std::move(device)),
      m_renderer(new webrtc::VideoRenderer(this)), m_micChain(new MediaStepChain(this))
{
    m_stageTimer.setSingleShot(true);
    m_limitTimer.setSingleShot(true);
    connect(&m_stageTimer, &QTimer::timeout, this, &CameraSession::onStageTimeout);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        if (isActive())
            startDetached(end(QStringLiteral("limit")));
    });
    // Either sign of a picture counts: the first rendered frame or a size.
    connect(m_renderer, &webrtc::VideoRenderer::firstFrameRendered, this, &CameraSession::markFirstFrame);
    connect(m_renderer, &webrtc::VideoRenderer::videoSizeChanged, this, [this](QSize size) {
        if (size.width() > 0)
            markFirstFrame();
    });
}

CameraSession::~CameraSession()
{
    if (!m_disposed)
        dispose();
}

webrtc::VideoRenderer *CameraSession::renderer() const
{
    return m_renderer;
}

webrtc::DataChannel *CameraSession::channel() const
{
    return m_channel;
}

bool CameraSession::isRelay() const
{
    return isLiteChildApp(m_device.status);
}

void CameraSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

// --- Start and attempts ---------------------------------------------------------

void CameraSession::start()
{
    if (isActive() || m_disposed)
        return;
    resetAttempt();
    m_ending = false;
    m_retries = 0;
    m_reconnects = 0;
    m_startedAt.start();
    runAttempt();
}

void CameraSession::markForbidden()
{
    if (m_phase != CamPhase::idle)
        return;
    m_outcome = QStringLiteral("forbidden");
    m_phase = CamPhase::failed;
    notify();
}

void CameraSession::runAttempt()
{
    m_phase = CamPhase::starting;
    notify();
    if (!m_subscription)
        m_subscription = connect(&m_session.channel(), &FamilyRealtimeChannel::liveSession, this,
                                 &CameraSession::handleLiveFrame);
    const double left = m_retries == 0
                            ? CameraTimings::stageSeconds
                            : CameraTimings::totalSeconds - double(m_startedAt.elapsed()) / 1000.0 / m_timings.scale;
    m_stageTimer.start(m_timings.wait(qMax(0.0, left)));
    sendStart();
}

void CameraSession::sendStart()
{
    OutgoingLiveFrame frame;
    frame.op = QStringLiteral("start");
    frame.deviceId = m_device.id;
    frame.kind = QStringLiteral("camera");
    const int attempt = m_attempt;
    const QPointer<CameraSession> guard(this);
    const QPointer<SignedInSession> session(&m_session);
    startDetached([](QPointer<CameraSession> self, QPointer<SignedInSession> session, OutgoingLiveFrame frame,
                     int attempt) -> QCoro::Task<> {
        bool sent = false;
        if (session && !session->isClosed()) {
            try {
                co_await sendLiveFrame(session->channel(), session->store(), std::move(frame));
                sent = true;
            } catch (...) {
            }
        }
        if (!sent && self && self->m_attempt == attempt)
            self->fail(QStringLiteral("failed"));
    }(guard, session, frame, attempt));
}

void CameraSession::resetAttempt()
{
    m_outcome.reset();
    m_peerDown = false;
    m_stage = QStringLiteral("calling");
    m_signals.reset();
    m_micNote.reset();
    m_listening = false;
    m_speaking = false;
    m_cameraCount = 0;
    m_facing.reset();
    m_firstFrameSeen = false;
    m_relayFrame.reset();
    m_relay.reset();
    m_sid.reset();
    m_ice.reset();
    m_candidates.reset();
    m_remoteVideoTrackId.clear();
    m_timeToFirstFrameMs.reset();
    m_decodedSeen = false;
}

// --- Frames ---------------------------------------------------------------------

void CameraSession::handleLiveFrame(const LiveSessionEvent &frame)
{
    if (frame.log || m_disposed || !isActive())
        return;
    if (!m_sid) {
        if (frame.deviceId != m_device.id || frame.kind != QLatin1String("camera"))
            return;
        if (frame.op == QLatin1String("error")) {
            fail(frame.code == 400 ? QStringLiteral("unsupported") : remoteControlOutcomeForCode(frame.code));
            return;
        }
        if (frame.op != QLatin1String("started") || !frame.sid)
            return;
        m_sid = frame.sid;
        m_ice = frame.ice;
        if (!isRelay())
            startDetached(setupPeerConnection(m_attempt));
        return;
    }
    if (frame.sid != m_sid)
        return;
    if (frame.op == QLatin1String("ready")) {
        m_stage = QStringLiteral("connecting");
        if (isRelay()) {
            m_signals.release();
            if (!m_relay)
                m_relay = std::make_unique<RelayFrameAssembler>([this](const QVariantMap &ack) { sendSignal(ack); });
        } else {
            m_signals.readyCame();
        }
        notify();
    } else if (frame.op == QLatin1String("signal")) {
        if (frame.data.contains(QStringLiteral("lite")) && !frame.data.value(QStringLiteral("lite")).isNull())
            handleRelaySignal(frame.data);
        else
            startDetached(applyRemoteSignal(frame.data, m_attempt));
    } else if (frame.op == QLatin1String("end")) {
        const bool byParent = frame.reason == QLatin1String("parent");
        if (!byParent && m_firstFrameSeen && m_peerDown && m_reconnects < CameraTimings::maxReconnects) {
            reconnect();
            return;
        }
        m_outcome = byParent ? QStringLiteral("parent") : QStringLiteral("device");
        finish(CamPhase::ended);
    }
}

QCoro::Task<> CameraSession::setupPeerConnection(int attempt)
{
    QPointer<CameraSession> self(this);
    m_signals.offerStarted();
    try {
        std::unique_ptr<webrtc::PeerConnection> pc = m_engine.createPeerConnection(peerConfiguration(m_ice));
        if (!isActive() || attempt != m_attempt) {
            retirePeerConnection(std::move(pc));
        } else {
            m_pc = std::move(pc);
            webrtc::PeerConnection *raw = m_pc.get();
            webrtc::TransceiverInit video;
            video.direction = webrtc::TransceiverDirection::RecvOnly;
            raw->addTransceiver(webrtc::MediaKind::Video, video);
            // The parent's voice goes out only while speaking.
            webrtc::TransceiverInit audio;
            audio.direction = webrtc::TransceiverDirection::SendRecv;
            audio.sendEncodings = {webrtc::RtpEncodingParameters{false}};
            m_audio = raw->addTransceiver(webrtc::MediaKind::Audio, audio);
            m_channel = raw->createDataChannel(QStringLiteral("cam"), liveDataChannelOptions());
            connect(m_channel, &webrtc::DataChannel::textMessage, this, &CameraSession::handleChannelMessage);
            connect(raw, &webrtc::PeerConnection::iceCandidate, this, [this, raw](const webrtc::IceCandidate &c) {
                if (raw == m_pc.get())
                    onLocalIceCandidate(c);
            });
            connect(raw, &webrtc::PeerConnection::connectionStateChanged, this,
                    [this, raw](webrtc::PeerConnectionState state) { onPeerState(raw, state); });
            connect(raw, &webrtc::PeerConnection::track, this,
                    [this, raw](const webrtc::TrackEvent &event) { onRemoteTrack(raw, event); });
            if (m_audio && m_audio->sender())
                co_await setSenderActive(m_audio->sender(), false);
            if (self && attempt == m_attempt && raw == m_pc.get()) {
                webrtc::SessionDescription offer = co_await raw->createOffer();
                if (self && attempt == m_attempt && raw == m_pc.get()) {
                    offer.sdp = preferVp8InSdp(offer.sdp);
                    co_await raw->setLocalDescription(offer);
                    if (self && attempt == m_attempt && raw == m_pc.get())
                        m_signals.send({{QStringLiteral("sdp"), QVariantMap{{QStringLiteral("type"), offer.type},
                                                                               {QStringLiteral("sdp"), offer.sdp}}}});
                }
            }
        }
    } catch (...) {
        // The stage timer ends an attempt whose set-up failed.
    }
    if (!self || attempt != m_attempt)
        co_return;
    m_signals.offerDone();
}

void CameraSession::sendSignal(const QVariantMap &payload)
{
    OutgoingLiveFrame frame = liveFrame(QStringLiteral("signal"), m_sid);
    frame.data = payload;
    sendFrameQuietly(m_session, frame);
}

QCoro::Task<> CameraSession::applyRemoteSignal(QVariantMap data, int attempt)
{
    QPointer<CameraSession> self(this);
    webrtc::PeerConnection *pc = m_pc.get();
    if (!pc)
        co_return;
    if (const std::optional<QString> sdp = answerIn(data)) {
        try {
            // A named value: GCC 12 destroys a braced temporary passed to a
            // coroutine's by-value parameter twice.
            webrtc::SessionDescription answer{QStringLiteral("answer"), *sdp};
            co_await pc->setRemoteDescription(answer);
        } catch (...) {
            co_return;
        }
        if (!self || attempt != m_attempt || pc != m_pc.get())
            co_return;
        m_candidates.answered(m_pc.get());
    }
    if (const std::optional<webrtc::IceCandidate> candidate = iceCandidateOfSignal(data))
        m_candidates.take(m_pc.get(), *candidate);
}

void CameraSession::onLocalIceCandidate(const webrtc::IceCandidate &candidate)
{
    if (!candidate.candidate.isEmpty())
        m_signals.send(iceSignalPayload(candidate));
}

// --- Connection, picture ----------------------------------------------------------

void CameraSession::onPeerState(webrtc::PeerConnection *pc, webrtc::PeerConnectionState state)
{
    if (pc != m_pc.get() || !isActive())
        return;
    using S = webrtc::PeerConnectionState;
    if (state == S::Connected) {
        startLimitTimer();
        if (!m_firstFrameSeen) {
            m_stage = QStringLiteral("waitingVideo");
            startDetached(pollStats(m_attempt));
        }
        m_phase = CamPhase::connected;
        notify();
    }
    m_peerDown = state == S::Disconnected || state == S::Failed || state == S::Closed;
    if (state != S::Failed && state != S::Closed)
        return;
    if (!m_firstFrameSeen) {
        // Before any picture a lost peer counts as a stage time-out.
        onStageTimeout();
    } else if (m_reconnects < CameraTimings::maxReconnects) {
        reconnect();
    } else {
        // Three reconnects are used up: the session must not stay
        // "connected" with a frozen picture.
        fail(QStringLiteral("network"));
    }
}

void CameraSession::onRemoteTrack(webrtc::PeerConnection *pc, const webrtc::TrackEvent &event)
{
    if (pc != m_pc.get() || !isActive() || !event.track)
        return;
    if (!m_remoteStream)
        m_remoteStream = event.streams.isEmpty() ? std::make_shared<webrtc::MediaStream>(QStringLiteral("cam"))
                                                 : event.streams.first();
    if (!m_remoteStream->trackById(event.track->id()))
        m_remoteStream->addTrack(event.track);
    if (event.track->kind() == webrtc::MediaKind::Video)
        m_remoteVideoTrackId = event.track->id();
    attachVideo();
}

void CameraSession::attachVideo()
{
    if (!m_renderer || !m_remoteStream)
        return;
    if (m_remoteVideoTrackId.isEmpty() || !m_renderer->setSource(m_remoteStream, m_remoteVideoTrackId))
        m_renderer->setSource(m_remoteStream);
}

// Video the renderer has not reported yet: decoded frames in the statistics.
QCoro::Task<> CameraSession::pollStats(int attempt)
{
    QPointer<CameraSession> self(this);
    while (self && isActive() && !m_firstFrameSeen && attempt == m_attempt) {
        co_await OwnedTimeout(this, m_timings.wait(CameraTimings::pollSeconds));
        if (!self || !m_pc || !isActive() || m_firstFrameSeen || attempt != m_attempt)
            co_return;
        webrtc::StatsReport report;
        try {
            report = co_await m_pc->getStats();
        } catch (...) {
            continue;
        }
        if (!self || attempt != m_attempt)
            co_return;
        qint64 decoded = 0;
        for (const QVariantMap &r : report) {
            if (r.value(QStringLiteral("type")) != QLatin1String("inbound-rtp"))
                continue;
            const QString kind = r.contains(QStringLiteral("kind")) ? r.value(QStringLiteral("kind")).toString()
                                                                     : r.value(QStringLiteral("mediaType")).toString();
            if (kind == QLatin1String("video"))
                decoded += r.value(QStringLiteral("framesDecoded")).toLongLong();
        }
        if (decoded <= 0)
            continue;
        if (!m_decodedSeen) {
            m_decodedSeen = true;
            attachVideo();
            notify();
        } else {
            markFirstFrame();
        }
    }
}

void CameraSession::markFirstFrame()
{
    if (m_firstFrameSeen || !isActive() || isRelay())
        return;
    m_firstFrameSeen = true;
    m_timeToFirstFrameMs = m_startedAt.elapsed();
    qCInfo(lcCamera).noquote() << QStringLiteral("TLM camera: first frame after %1 ms (retries %2)")
                                      .arg(*m_timeToFirstFrameMs)
                                      .arg(m_retries);
    m_stageTimer.stop();
    notify();
}

void CameraSession::onStageTimeout()
{
    if (!isActive() || m_firstFrameSeen || m_ending)
        return;
    if (m_retries >= 1) {
        const QString outcome = m_stage == QLatin1String("calling")      ? QStringLiteral("noAnswer")
                                : m_stage == QLatin1String("connecting") ? QStringLiteral("network")
                                                                         : QStringLiteral("noVideo");
        fail(outcome);
        return;
    }
    m_retries = 1;
    sendEndFrame();
    teardownPeer();
    resetAttempt();
    notify();
    runAttempt();
}

void CameraSession::reconnect()
{
    if (!isActive() || m_ending)
        return;
    ++m_reconnects;
    sendEndFrame();
    m_stageTimer.stop();
    teardownPeer();
    resetAttempt();
    m_retries = 0;
    m_startedAt.start();
    notify();
    runAttempt();
}

void CameraSession::startLimitTimer()
{
    m_limitTimer.start(m_timings.limit());
}

void CameraSession::handleRelaySignal(const QVariantMap &data)
{
    if (!m_relay || !m_relay->acceptRelayMessage(data))
        return;
    if (const auto &error = m_relay->error()) {
        fail(*error == QLatin1String("noCamera") ? QStringLiteral("noCamera") : QStringLiteral("busy"));
        return;
    }
    m_relayFrame = m_relay->lastFrame();
    if (!m_firstFrameSeen) {
        m_firstFrameSeen = true;
        m_stageTimer.stop();
        startLimitTimer();
        m_phase = CamPhase::connected;
    }
    notify();
}

// --- "cam" channel ----------------------------------------------------------------

void CameraSession::handleChannelMessage(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject m = doc.object();
    if (m.value(QLatin1String("cameras")).isDouble())
        m_cameraCount = int(m.value(QLatin1String("cameras")).toDouble());
    if (m.contains(QLatin1String("facing"))) {
        const QJsonValue facing = m.value(QLatin1String("facing"));
        if (facing.isString())
            m_facing = facing.toString();
        else if (facing.isNull())
            m_facing.reset();
        else
            return;
    }
    if (m.value(QLatin1String("audio")).isBool())
        m_listening = m.value(QLatin1String("audio")).toBool();
    const QString error = m.value(QLatin1String("error")).toString();
    if (error == QLatin1String("no_camera")) {
        startDetached(end(QStringLiteral("noCamera")));
    } else if (error == QLatin1String("camera_busy")) {
        startDetached(end(QStringLiteral("busy")));
    } else if (error == QLatin1String("mic_denied")) {
        m_micNote = QStringLiteral("micDenied");
        m_listening = false;
    }
    notify();
}

void CameraSession::sendControl(const QVariantMap &message)
{
    if (!m_channel || m_channel->state() != webrtc::DataChannelState::Open)
        return;
    try {
        m_channel->sendText(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact)));
    } catch (...) {
    }
}

void CameraSession::setListening(bool on)
{
    m_micNote.reset();
    sendControl({{QStringLiteral("audio"), on}});
    notify();
}

void CameraSession::switchCamera()
{
    sendControl({{QStringLiteral("switch"), true}});
}

void CameraSession::setVolume(double level)
{
    sendControl({{QStringLiteral("volume"), qBound(0.1, level, 1.0)}});
}

// --- The parent's voice -----------------------------------------------------------

QCoro::Task<bool> CameraSession::setSpeaking(bool on)
{
    QPointer<CameraSession> self(this);
    MediaStepChain::Step step = [self, on]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        const bool done = co_await self->changeSpeaking(on);
        co_return done;
    };
    const bool ok = co_await m_micChain->run(step);
    co_return ok;
}

QCoro::Task<bool> CameraSession::changeSpeaking(bool on)
{
    QPointer<CameraSession> self(this);
    if (!m_audio || !m_audio->sender() || m_phase != CamPhase::connected)
        co_return false;
    if (on == m_speaking && (!on || m_mic))
        co_return true;
    webrtc::RtpTransceiver *transceiver = m_audio;
    webrtc::RtpSender *sender = transceiver->sender();
    if (on) {
        std::shared_ptr<webrtc::MediaStream> stream;
        try {
            webrtc::MediaConstraints constraints;
            constraints.audio = true;
            constraints.video = false;
            stream = co_await m_engine.getUserMedia(constraints);
        } catch (...) {
        }
        if (!self)
            co_return false;
        if (!stream) {
            m_micNote = QStringLiteral("parentMic");
            notify();
            co_return false;
        }
        const auto tracks = stream->audioTracks();
        if (tracks.isEmpty() || m_audio != transceiver || m_phase != CamPhase::connected) {
            stream->dispose();
            if (tracks.isEmpty()) {
                m_micNote = QStringLiteral("parentMic");
                notify();
            }
            co_return false;
        }
        m_mic = stream;
        try {
            co_await sender->replaceTrack(tracks.first());
            if (self && m_audio == transceiver)
                co_await setSenderActive(sender, true);
        } catch (...) {
            if (self) {
                m_mic.reset();
            }
            stream->dispose();
            co_return false;
        }
        if (!self)
            co_return false;
        if (m_micNote == QLatin1String("parentMic"))
            m_micNote.reset();
    } else {
        std::shared_ptr<webrtc::MediaStream> stream = std::exchange(m_mic, nullptr);
        try {
            co_await setSenderActive(sender, false);
            if (self && m_audio == transceiver)
                co_await sender->replaceTrack(nullptr);
        } catch (...) {
        }
        if (stream)
            stream->dispose();
        if (!self)
            co_return false;
    }
    m_speaking = on;
    sendControl({{QStringLiteral("speaking"), on}});
    notify();
    co_return true;
}

// --- End --------------------------------------------------------------------------

void CameraSession::sendEndFrame()
{
    if (m_sid)
        sendFrameQuietly(m_session, liveFrame(QStringLiteral("end"), m_sid));
}

QCoro::Task<> CameraSession::end(QString reason)
{
    // Not a coroutine: the reason is kept before anything waits.
    if (isActive() && !m_ending)
        m_endReason = std::move(reason);
    return runEnd();
}

QCoro::Task<> CameraSession::runEnd()
{
    QPointer<CameraSession> self(this);
    if (!isActive() || m_ending)
        co_return;
    const QString reason = m_endReason;
    m_ending = true;
    m_stageTimer.stop();
    m_limitTimer.stop();
    m_outcome = reason;
    if (m_sid) {
        // Nothing else of this attempt may send once the end is on its way.
        const std::optional<QString> sid = m_sid;
        m_sid.reset();
        try {
            OutgoingLiveFrame frame = liveFrame(QStringLiteral("end"), sid);
            co_await sendLiveFrame(m_session.channel(), m_session.store(), std::move(frame));
        } catch (...) {
        }
        if (!self || !isActive())
            co_return;
    }
    m_outcome = reason;
    finish(CamPhase::ended);
}

void CameraSession::fail(const QString &outcome)
{
    if (!isActive())
        return;
    m_outcome = outcome;
    sendEndFrame();
    finish(CamPhase::failed);
}

void CameraSession::finish(CamPhase finalPhase)
{
    if (m_phase == CamPhase::idle) {
        m_phase = finalPhase;
        notify();
        return;
    }
    if (!isActive())
        return;
    m_phase = finalPhase;
    teardownPeer();
    notify();
}

void CameraSession::teardownPeer()
{
    m_stageTimer.stop();
    m_limitTimer.stop();
    QObject::disconnect(m_subscription);
    m_subscription = {};
    ++m_attempt;
    m_channel.clear();
    m_audio = nullptr;
    std::shared_ptr<webrtc::MediaStream> mic = std::exchange(m_mic, nullptr);
    std::shared_ptr<webrtc::MediaStream> remote = std::exchange(m_remoteStream, nullptr);
    m_firstFrameSeen = false;
    m_listening = false;
    m_speaking = false;
    m_signals.stopWaiting();
    if (mic)
        mic->dispose();
    if (m_pc)
        retirePeerConnection(std::move(m_pc));
    if (m_renderer)
        m_renderer->clear();
    // The remote stream's tracks belong to the closed connection; the
    // stream itself is only forgotten.
    remote.reset();
}

void CameraSession::dispose()
{
    if (m_disposed)
        return;
    if (isActive()) {
        // The end frame goes out without waiting: the screen is going away.
        m_outcome = QStringLiteral("parent");
        sendEndFrame();
        m_sid.reset();
        m_disposed = true;
        finish(CamPhase::ended);
    }
    m_disposed = true;
    QObject::disconnect(m_subscription);
    m_subscription = {};
    m_stageTimer.stop();
    m_limitTimer.stop();
    teardownPeer();
    if (m_renderer) {
        m_renderer->clear();
        m_renderer->deleteLater();
        m_renderer.clear();
    }
    disconnect(this, &CameraSession::changed, nullptr, nullptr);
}
