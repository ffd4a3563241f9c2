#include "app/live/remote_control_session.h"

#include "app/kit/access_rules.h"
#include "app/live/live_peer_signals.h"
#include "app/live/live_signalling.h"
#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/enum_names.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/live_frame_sender.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/prefer_vp8_in_sdp.h"
#include "platform/webrtc/video_renderer.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRemote, "tlm.live.remote")

OutgoingLiveFrame frameFor(const QString &op, const std::optional<QString> &sid)
{
    OutgoingLiveFrame frame;
    frame.op = op;
    frame.sid = sid;
    return frame;
}

bool isFinal(RcPhase phase)
{
    return phase == RcPhase::ended || phase == RcPhase::failed;
}

} // namespace

RemoteControlSession::RemoteControlSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device,
                                           QObject *parent)
    : QObject(parent), m_session(session), m_engine(engine), m_device(std::move(device)), m_held(new HeldModifiers(this))
{
    m_startTimer.setSingleShot(true);
    m_restartTimer.setSingleShot(true);
    m_permResetTimer.setSingleShot(true);
    m_wheelTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &RemoteControlSession::onStartTimeout);
    connect(&m_restartTimer, &QTimer::timeout, this, &RemoteControlSession::restartWaitTick);
    connect(&m_wheelTimer, &QTimer::timeout, this, &RemoteControlSession::flushWheel);
    connect(&m_permResetTimer, &QTimer::timeout, this, [this] {
        if (m_permResetState == QLatin1String("sent")) {
            m_permResetState = QStringLiteral("fail");
            notify();
        }
    });
}

RemoteControlSession::~RemoteControlSession()
{
    if (!m_disposed)
        dispose();
}

bool RemoteControlSession::isRelayMode() const
{
    return m_device.platform == DevicePlatform::android || isLiteChildApp(m_device.status);
}

bool RemoteControlSession::isSecureDesktopShown() const
{
    return m_desktopName && m_desktopName->toLower() != QLatin1String("default");
}

webrtc::DataChannel *RemoteControlSession::channel(const QString &label) const
{
    if (label == QLatin1String("input"))
        return m_input;
    if (label == QLatin1String("move"))
        return m_move;
    if (label == QLatin1String("ctl"))
        return m_ctl;
    if (label == QLatin1String("frames"))
        return m_frames;
    return nullptr;
}

void RemoteControlSession::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void RemoteControlSession::logTiming(const char *event)
{
    if (qstrcmp(event, "start") == 0)
        m_stopwatch.restart();
    qCInfo(lcRemote).noquote() << QStringLiteral("rc-time %1 %2 %3ms")
                                      .arg(enumName(m_device.platform), QLatin1String(event))
                                      .arg(m_stopwatch.isValid() ? m_stopwatch.elapsed() : 0);
}

// --- Start, signalling --------------------------------------------------------

void RemoteControlSession::start()
{
    if (m_subscription)
        return;
    m_subscription = connect(&m_session.channel(), &FamilyRealtimeChannel::liveSession, this,
                             &RemoteControlSession::handleLiveFrame);
    if (!m_renderer) {
        m_renderer = new webrtc::VideoRenderer(this);
        connect(m_renderer, &webrtc::VideoRenderer::videoSizeChanged, this, [this](QSize size) {
            if (size.width() <= 0 || size.height() <= 0)
                return;
            if (!m_videoSize && !m_firstFrameLogged) {
                m_firstFrameLogged = true;
                logTiming("firstFrame");
            }
            m_videoSize = QSizeF(size);
            notify();
        });
    }
    sendStart();
}

void RemoteControlSession::sendStart()
{
    m_startTimer.start(m_timings.wait(RemoteControlTimings::startSeconds));
    logTiming("start");
    OutgoingLiveFrame frame;
    frame.op = QStringLiteral("start");
    frame.deviceId = m_device.id;
    QPointer<RemoteControlSession> self(this);
    QPointer<SignedInSession> session(&m_session);
    startDetached([](QPointer<RemoteControlSession> self, QPointer<SignedInSession> session, OutgoingLiveFrame frame) -> QCoro::Task<> {
        bool sent = false;
        if (session && !session->isClosed()) {
            try {
                co_await sendLiveFrame(session->channel(), session->store(), std::move(frame));
                sent = true;
            } catch (...) {
            }
        }
        if (!sent && self && !self->m_waitingForRestart)
            self->fail(QStringLiteral("failed"));
    }(self, session, std::move(frame)));
}

void RemoteControlSession::onStartTimeout()
{
    if (m_phase != RcPhase::starting && m_phase != RcPhase::waiting)
        return;
    if (m_waitingForRestart)
        restartWaitTick();
    else
        fail(QStringLiteral("timeout"));
}

void RemoteControlSession::handleLiveFrame(const LiveSessionEvent &frame)
{
    if (frame.log || m_disposed)
        return;
    if (!m_sid) {
        if (frame.op != QLatin1String("started") && frame.op != QLatin1String("error"))
            return;
        if (frame.deviceId != m_device.id)
            return;
        if (frame.kind && (*frame.kind == QLatin1String("talk") || *frame.kind == QLatin1String("camera") ||
                           *frame.kind == QLatin1String("files")))
            return;
        if (isFinal(m_phase))
            return;
        if (frame.op == QLatin1String("error")) {
            if (m_waitingForRestart && frame.code == 409) {
                armRestartWait(RemoteControlTimings::restartNextSeconds);
                return;
            }
            fail(remoteControlOutcomeForCode(frame.code));
            return;
        }
        if (!frame.sid)
            return;
        m_sid = frame.sid;
        logTiming("started");
        m_ice = frame.ice;
        m_phase = RcPhase::waiting;
        notify();
        if (!isRelayMode())
            startDetached(setupPeerConnection(m_attempt));
        return;
    }
    if (frame.sid != m_sid || isFinal(m_phase))
        return;
    if (frame.op == QLatin1String("ready")) {
        onReady();
    } else if (frame.op == QLatin1String("signal")) {
        if (frame.data.contains(QStringLiteral("lite")) && !frame.data.value(QStringLiteral("lite")).isNull())
            handleRelayMessage(frame.data);
        else if (!isRelayMode())
            startDetached(applyRemoteSignal(frame.data, m_attempt));
    } else if (frame.op == QLatin1String("end")) {
        onDeviceEnd(frame);
    }
}

QCoro::Task<> RemoteControlSession::setupPeerConnection(int attempt)
{
    QPointer<RemoteControlSession> self(this);
    m_signals.offerStarted();
    try {
        std::unique_ptr<webrtc::PeerConnection> pc = m_engine.createPeerConnection(peerConfiguration(m_ice));
        if (isFinal(m_phase) || attempt != m_attempt) {
            retirePeerConnection(std::move(pc));
        } else {
            // A repeated "ready" replaces the connection: the old one is
            // closed, so the child never holds two.
            if (m_pc)
                retirePeerConnection(std::move(m_pc));
            m_candidates.reset();
            m_pc = std::move(pc);
            webrtc::PeerConnection *raw = m_pc.get();
            webrtc::TransceiverInit video;
            video.direction = webrtc::TransceiverDirection::RecvOnly;
            raw->addTransceiver(webrtc::MediaKind::Video, video);
            m_input = raw->createDataChannel(QStringLiteral("input"), liveDataChannelOptions());
            m_move = raw->createDataChannel(QStringLiteral("move"), liveDataChannelOptions(0));
            m_ctl = raw->createDataChannel(QStringLiteral("ctl"), liveDataChannelOptions());
            connect(m_ctl, &webrtc::DataChannel::textMessage, this, &RemoteControlSession::onCtlText);
            makeTransferEngine();
            connect(raw, &webrtc::PeerConnection::iceCandidate, this, [this, raw](const webrtc::IceCandidate &c) {
                if (raw == m_pc.get())
                    onLocalIceCandidate(c);
            });
            connect(raw, &webrtc::PeerConnection::connectionStateChanged, this,
                    [this, raw](webrtc::PeerConnectionState state) { onConnectionState(raw, state); });
            connect(raw, &webrtc::PeerConnection::track, this,
                    [this, raw](const webrtc::TrackEvent &event) { onRemoteTrack(raw, event); });
            connect(raw, &webrtc::PeerConnection::dataChannel, this,
                    [this, raw](webrtc::DataChannel *channel) { onRemoteDataChannel(raw, channel); });
            webrtc::SessionDescription offer = co_await raw->createOffer();
            if (self && attempt == m_attempt && raw == m_pc.get()) {
                offer.sdp = preferVp8InSdp(offer.sdp);
                co_await raw->setLocalDescription(offer);
                if (self && attempt == m_attempt && raw == m_pc.get())
                    m_signals.send({{QStringLiteral("sdp"),
                                        QVariantMap{{QStringLiteral("type"), offer.type}, {QStringLiteral("sdp"), offer.sdp}}}});
            }
        }
    } catch (...) {
        // The start timer ends a session whose set-up failed.
    }
    if (!self || attempt != m_attempt)
        co_return;
    m_signals.offerDone();
}

void RemoteControlSession::sendSignal(const QVariantMap &payload)
{
    OutgoingLiveFrame frame = frameFor(QStringLiteral("signal"), m_sid);
    frame.data = payload;
    startDetached(sendLiveFrameQuietly(&m_session, std::move(frame)));
}

void RemoteControlSession::onReady()
{
    logTiming("ready");
    if (isRelayMode()) {
        m_signals.release();
        if (!m_relay) {
            m_relay = std::make_unique<RelayFrameAssembler>([this](const QVariantMap &ack) { m_signals.send(ack); });
            if (m_quality != QLatin1String("auto"))
                m_signals.send({{QStringLiteral("lite"), 1}, {QStringLiteral("op"), QStringLiteral("q")},
                                   {QStringLiteral("level"), m_quality}});
        }
        return;
    }
    // A second "ready" asks for a new connection.
    const bool again = m_signals.ready();
    if (m_signals.readyCame() && again)
        startDetached(setupPeerConnection(m_attempt));
}

QCoro::Task<> RemoteControlSession::applyRemoteSignal(QVariantMap data, int attempt)
{
    QPointer<RemoteControlSession> self(this);
    webrtc::PeerConnection *pc = m_pc.get();
    if (!pc)
        co_return;
    const QVariantMap sdp = data.value(QStringLiteral("sdp")).toMap();
    if (sdp.value(QStringLiteral("type")).toString() == QLatin1String("answer") &&
        sdp.value(QStringLiteral("sdp")).typeId() == QMetaType::QString) {
        try {
            // A named value: GCC 12 destroys a braced temporary passed to a
            // coroutine's by-value parameter twice.
            webrtc::SessionDescription answer{QStringLiteral("answer"), sdp.value(QStringLiteral("sdp")).toString()};
            co_await pc->setRemoteDescription(answer);
        } catch (...) {
            co_return;
        }
        if (!self || attempt != m_attempt || pc != m_pc.get())
            co_return;
        logTiming("answer");
        m_candidates.answered(m_pc.get());
    }
    if (const std::optional<webrtc::IceCandidate> candidate = iceCandidateOfSignal(data))
        m_candidates.take(m_pc.get(), *candidate);
}

void RemoteControlSession::onLocalIceCandidate(const webrtc::IceCandidate &candidate)
{
    if (candidate.candidate.isEmpty())
        return;
    m_signals.send(iceSignalPayload(candidate));
}

void RemoteControlSession::onConnectionState(webrtc::PeerConnection *pc, webrtc::PeerConnectionState state)
{
    if (pc != m_pc.get() || isFinal(m_phase))
        return;
    using S = webrtc::PeerConnectionState;
    if (state == S::Connected) {
        m_everConnected = true;
        logTiming("p2p");
    }
    // A connection this session did not close that turns "closed" was
    // ended by the child's side: the same as a failed one.
    m_connectionLost = state == S::Disconnected || state == S::Failed || state == S::Closed;
    if (state != S::Failed && state != S::Closed)
        return;
    if (m_waitingForRestart) {
        restartWaitTick();
        return;
    }
    const int limit = m_everConnected ? 3 : 1;
    if (m_disposed || m_reconnectAttempts >= limit)
        fail(QStringLiteral("failed"));
    else
        reconnect();
}

void RemoteControlSession::onRemoteTrack(webrtc::PeerConnection *pc, const webrtc::TrackEvent &event)
{
    if (pc != m_pc.get() || isFinal(m_phase) || !m_renderer)
        return;
    if (!event.streams.isEmpty()) {
        m_renderer->setSource(event.streams.first());
    } else {
        auto stream = std::make_shared<webrtc::MediaStream>(QStringLiteral("rc"));
        stream->addTrack(event.track);
        m_renderer->setSource(stream);
    }
    connectedAtLast();
}

void RemoteControlSession::connectedAtLast()
{
    m_startTimer.stop();
    m_waitingForRestart = false;
    m_everConnected = true;
    m_phase = RcPhase::connected;
    notify();
}

void RemoteControlSession::onRemoteDataChannel(webrtc::PeerConnection *pc, webrtc::DataChannel *channel)
{
    if (pc != m_pc.get() || channel->label() != QLatin1String("frames"))
        return;
    m_frames = channel;
    connect(channel, &webrtc::DataChannel::binaryMessage, this, &RemoteControlSession::onFramesMessage);
}

void RemoteControlSession::onFramesMessage(const QByteArray &message)
{
    if (!m_desktop.assembleDesktopFrame(message))
        return;
    if (!m_videoSize && m_desktop.width() > 0 && m_desktop.height() > 0)
        m_videoSize = QSizeF(m_desktop.width(), m_desktop.height());
    if (isSecureDesktopShown())
        notify();
}

// --- End, reconnect, restart ----------------------------------------------------

void RemoteControlSession::onDeviceEnd(const LiveSessionEvent &frame)
{
    const bool byParent = frame.reason == QLatin1String("parent");
    const int limit = m_everConnected ? 3 : 1;
    if (!byParent && !isRelayMode() && !m_waitingForRestart && !m_disposed && m_reconnectAttempts < limit &&
        (m_phase != RcPhase::connected || m_connectionLost)) {
        reconnect();
        return;
    }
    m_waitingForRestart = false;
    m_outcome = byParent ? QStringLiteral("parent") : QStringLiteral("device");
    teardown(RcPhase::ended);
}

void RemoteControlSession::reconnect()
{
    ++m_reconnectAttempts;
    sendEndFrame();
    restartSession();
}

void RemoteControlSession::sendEndFrame()
{
    if (m_sid)
        startDetached(sendLiveFrameQuietly(&m_session, frameFor(QStringLiteral("end"), m_sid)));
}

void RemoteControlSession::forgetConnection()
{
    ++m_attempt;
    m_input.clear();
    m_move.clear();
    closeTransferEngine();
    m_ctl.clear();
    m_frames.clear();
    if (m_pc)
        retirePeerConnection(std::move(m_pc));
    m_signals.stopWaiting();
    m_wheelTimer.stop();
    m_wheelX = m_wheelY = 0;
}

void RemoteControlSession::restartSession()
{
    m_startTimer.stop();
    m_connectionLost = false;
    forgetConnection();
    m_candidates.reset();
    m_signals.reset();
    m_sid.reset();
    m_relay.reset();
    m_lastRelayPicture.reset();
    m_desktop.reset();
    if (m_renderer)
        m_renderer->clear();
    m_phase = RcPhase::waiting;
    notify();
    sendStart();
}

void RemoteControlSession::restartChildComputer()
{
    if (m_disposed)
        return;
    m_waitingForRestart = true;
    m_outcome.reset();
    notify();
    startDetached([](QPointer<SignedInSession> session, QString id) -> QCoro::Task<> {
        if (!session || session->isClosed())
            co_return;
        try {
            co_await session->api().devices.sendCommand(id, DeviceCommandType::restart);
        } catch (...) {
        }
    }(&m_session, m_device.id));
    m_restartClock.start();
    m_restartDeadlineSet = true;
    armRestartWait(RemoteControlTimings::restartFirstSeconds);
}

void RemoteControlSession::armRestartWait(double seconds)
{
    m_restartTimer.start(m_timings.wait(seconds));
}

void RemoteControlSession::restartWaitTick()
{
    if (m_disposed || !m_waitingForRestart)
        return;
    if (m_restartDeadlineSet && m_restartClock.elapsed() > m_timings.wait(RemoteControlTimings::restartDeadlineSeconds).count()) {
        m_waitingForRestart = false;
        fail(QStringLiteral("timeout"));
        return;
    }
    restartSession();
    armRestartWait(RemoteControlTimings::restartNextSeconds);
}

QCoro::Task<> RemoteControlSession::end()
{
    QPointer<RemoteControlSession> self(this);
    m_waitingForRestart = false;
    m_restartTimer.stop();
    if (m_sid && isActive()) {
        try {
            co_await sendLiveFrame(m_session.channel(), m_session.store(), frameFor(QStringLiteral("end"), m_sid));
        } catch (...) {
        }
        if (!self)
            co_return;
    }
    if (!isActive())
        co_return;
    m_outcome = QStringLiteral("parent");
    teardown(RcPhase::ended);
}

void RemoteControlSession::fail(const QString &outcome)
{
    if (!isActive())
        return;
    m_outcome = outcome;
    m_restartTimer.stop();
    sendEndFrame();
    teardown(RcPhase::failed);
}

void RemoteControlSession::teardown(RcPhase finalPhase)
{
    if (isFinal(m_phase))
        return;
    m_startTimer.stop();
    m_restartTimer.stop();
    forgetConnection();
    if (!m_disposed && m_renderer)
        m_renderer->clear();
    m_phase = finalPhase;
    notify();
}

void RemoteControlSession::dispose()
{
    if (m_disposed)
        return;
    m_waitingForRestart = false;
    if (isActive()) {
        // The end frame goes out without waiting: the screen is going away.
        sendEndFrame();
        m_outcome = QStringLiteral("parent");
        m_disposed = true;
        teardown(RcPhase::ended);
    }
    m_disposed = true;
    QObject::disconnect(m_subscription);
    m_subscription = {};
    m_permResetTimer.stop();
    m_startTimer.stop();
    m_restartTimer.stop();
    m_wheelTimer.stop();
    forgetConnection();
    if (m_renderer) {
        m_renderer->clear();
        m_renderer->deleteLater();
        m_renderer.clear();
    }
    m_held->set({});
    disconnect(this, &RemoteControlSession::changed, nullptr, nullptr);
}
