#pragma once

#include "app/live/media_session_support.h"
#include "app/live/media_step_chain.h"
#include "app/live/relay_frame_assembler.h"
#include "app/service/cam_phase.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/service/realtime_events.h"

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

class SignedInSession;

namespace webrtc {
class DataChannel;
class MediaEngine;
class MediaStream;
class PeerConnection;
class RtpTransceiver;
class VideoRenderer;
struct IceCandidate;
struct TrackEvent;
enum class PeerConnectionState;
} // namespace webrtc

// The waits of a camera session in seconds; `scale` multiplies each (tests
// run them shorter).
struct CameraTimings {
    double scale = 1.0;
    double limitScale = 1.0; // the 30-minute limit's own factor
    static constexpr double stageSeconds = 12;
    static constexpr double totalSeconds = 30;
    static constexpr double limitSeconds = 30 * 60;
    static constexpr double pollSeconds = 0.7;
    static constexpr int maxReconnects = 3;

    std::chrono::milliseconds wait(double seconds) const
    {
        return std::chrono::milliseconds(qMax<qint64>(1, qRound64(seconds * 1000.0 * scale)));
    }
    std::chrono::milliseconds limit() const
    {
        return std::chrono::milliseconds(qMax<qint64>(1, qRound64(limitSeconds * 1000.0 * limitScale)));
    }
};

// Watching one child device's camera: signalling on the family realtime
// channel, a peer connection with receive-only video, a two-way audio line
// and the "cam" channel (or, for the lite child program, relayed still
// pictures), the stage timer with one automatic retry, up to three
// reconnects once the picture was flowing, and the 30-minute limit. The
// same object starts again after it stopped ("View again"). Every visible
// change emits changed(), never after dispose().
class CameraSession : public QObject {
    Q_OBJECT
public:
    CameraSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QObject *parent = nullptr);
    ~CameraSession() override;

    CameraTimings &timings() { return m_timings; }

    // --- State -------------------------------------------------------------
    const ChildDevice &device() const { return m_device; }
    CamPhase phase() const { return m_phase; }
    bool isActive() const { return m_phase == CamPhase::starting || m_phase == CamPhase::connected; }
    const std::optional<QString> &outcome() const { return m_outcome; }
    const QString &stage() const { return m_stage; }
    int retries() const { return m_retries; }
    int reconnects() const { return m_reconnects; }
    bool firstFrameSeen() const { return m_firstFrameSeen; }
    const std::optional<QByteArray> &relayFrame() const { return m_relayFrame; }
    // The session's one renderer (kept across attempts; none after dispose).
    webrtc::VideoRenderer *renderer() const;
    const std::optional<QString> &facing() const { return m_facing; }
    int cameraCount() const { return m_cameraCount; }
    bool listening() const { return m_listening; }
    bool speaking() const { return m_speaking; }
    const std::optional<QString> &micNote() const { return m_micNote; }
    const std::optional<QString> &sid() const { return m_sid; }
    std::optional<qint64> timeToFirstFrameMs() const { return m_timeToFirstFrameMs; }
    bool isRelay() const;
    bool isDisposed() const { return m_disposed; }
    webrtc::PeerConnection *peerConnection() const { return m_pc.get(); }
    webrtc::DataChannel *channel() const;

    // --- Operations --------------------------------------------------------
    // Starts a new run (also "View again"); nothing while active.
    void start();
    // The parent (or the limit, or the child's report) ends the session.
    QCoro::Task<> end(QString reason = QStringLiteral("parent"));
    // A member who may not open the camera: failed, "forbidden", nothing sent.
    void markForbidden();
    void setListening(bool on);
    void switchCamera();
    void setVolume(double level);
    // The parent's voice through the camera's own audio line; true on success.
    QCoro::Task<bool> setSpeaking(bool on);
    // The screen closes: ends a running session, then releases everything.
    void dispose();

    // Frames of the realtime channel (public for the tests' bad-input rows).
    void handleLiveFrame(const LiveSessionEvent &frame);
    // A text of the "cam" channel (public for the message table).
    void handleChannelMessage(const QString &text);

Q_SIGNALS:
    void changed();

private:
    void notify();
    QCoro::Task<> runEnd();
    void runAttempt();
    void resetAttempt();
    void sendStart();
    QCoro::Task<> setupPeerConnection(int attempt);
    QCoro::Task<> applyRemoteSignal(QVariantMap data, int attempt);
    void onLocalIceCandidate(const webrtc::IceCandidate &candidate);
    void onPeerState(webrtc::PeerConnection *pc, webrtc::PeerConnectionState state);
    void onRemoteTrack(webrtc::PeerConnection *pc, const webrtc::TrackEvent &event);
    void attachVideo();
    QCoro::Task<> pollStats(int attempt);
    void markFirstFrame();
    void onStageTimeout();
    void reconnect();
    void handleRelaySignal(const QVariantMap &data);
    void startLimitTimer();
    void sendSignal(const QVariantMap &payload);
    void sendEndFrame();
    void sendControl(const QVariantMap &message);
    QCoro::Task<bool> changeSpeaking(bool on);
    void fail(const QString &outcome);
    void finish(CamPhase finalPhase);
    void teardownPeer();

    SignedInSession &m_session;
    webrtc::MediaEngine &m_engine;
    ChildDevice m_device;
    CameraTimings m_timings;

    CamPhase m_phase = CamPhase::idle;
    std::optional<QString> m_outcome;
    QString m_stage = QStringLiteral("calling");
    int m_retries = 0;
    int m_reconnects = 0;
    bool m_firstFrameSeen = false;
    bool m_peerDown = false;
    bool m_listening = false;
    bool m_speaking = false;
    std::optional<QString> m_micNote;
    int m_cameraCount = 0;
    std::optional<QString> m_facing;
    std::optional<QByteArray> m_relayFrame;
    std::unique_ptr<RelayFrameAssembler> m_relay;
    std::optional<QString> m_sid;
    std::optional<QVariantList> m_ice;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    QPointer<webrtc::DataChannel> m_channel;
    webrtc::RtpTransceiver *m_audio = nullptr;
    std::shared_ptr<webrtc::MediaStream> m_mic;
    std::shared_ptr<webrtc::MediaStream> m_remoteStream;
    QString m_remoteVideoTrackId;
    QPointer<webrtc::VideoRenderer> m_renderer;
    QMetaObject::Connection m_subscription;
    QTimer m_stageTimer;
    QTimer m_limitTimer;
    QElapsedTimer m_startedAt;
    HeldSignals m_signals{[this](const QVariantMap &payload) { sendSignal(payload); }};
    RemoteCandidates m_candidates;
    std::optional<qint64> m_timeToFirstFrameMs;
    bool m_decodedSeen = false;
    bool m_disposed = false;
    MediaStepChain *m_micChain;
    bool m_ending = false;          // end() is sending its frame
    QString m_endReason;
    int m_attempt = 0;              // a new attempt makes the old one's work stale
};
