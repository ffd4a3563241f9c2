#pragma once

#include "app/live/media_session_support.h"
#include "app/live/media_step_chain.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/service/realtime_events.h"
#include "app/service/talk_phase.h"

#include <qcoro/qcorotask.h>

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
class RtpSender;
struct IceCandidate;
enum class PeerConnectionState;
} // namespace webrtc

// The waits of a talk session in seconds; `scale` multiplies each.
struct TalkTimings {
    double scale = 1.0;
    static constexpr double startSeconds = 30;
    static constexpr double idleSeconds = 180;

    std::chrono::milliseconds wait(double seconds) const
    {
        return std::chrono::milliseconds(qMax<qint64>(1, qRound64(seconds * 1000.0 * scale)));
    }
};

// Push-to-talk to one child computer's speakers: the microphone opens at
// the start and is sent only while speaking; the "talk" channel carries
// {"speaking"} to the child and {"mic"} from it. Ends by itself 180 s after
// the last change of either microphone while both are off. The same
// object starts again after it stopped. Every visible change emits
// changed(), never after dispose().
class TalkSession : public QObject {
    Q_OBJECT
public:
    TalkSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QObject *parent = nullptr);
    ~TalkSession() override;

    TalkTimings &timings() { return m_timings; }

    const ChildDevice &device() const { return m_device; }
    TalkPhase phase() const { return m_phase; }
    bool isActive() const { return m_phase == TalkPhase::starting || m_phase == TalkPhase::connected; }
    const std::optional<QString> &outcome() const { return m_outcome; }
    bool speaking() const { return m_speaking; }
    bool childMicOn() const { return m_childMicOn; }
    bool micRequested() const { return m_micRequested; }
    const std::optional<QString> &sid() const { return m_sid; }
    bool isDisposed() const { return m_disposed; }
    webrtc::PeerConnection *peerConnection() const { return m_pc.get(); }
    webrtc::DataChannel *channel() const;
    // Connections this session made and closed again (a repeated "ready").
    int replacedConnections() const { return m_replaced; }

    // Starts when not active; with `withMic` the parent speaks once connected.
    QCoro::Task<> start(bool withMic = false);
    void setMic(bool on);
    QCoro::Task<> end(QString reason = QStringLiteral("parent"));
    void dispose();
    // Sends a JSON object on the "talk" channel while it is open; true when sent.
    bool sendOnChannel(const QVariantMap &message);
    void restartIdleTimer();

    void handleLiveFrame(const LiveSessionEvent &frame);
    void handleChannelMessage(const QString &text);

Q_SIGNALS:
    void changed();

private:
    void notify();
    QCoro::Task<> runEnd();
    QCoro::Task<> setupPeer(int attempt);
    QCoro::Task<> onReady(int attempt);
    QCoro::Task<> applyRemoteSignal(QVariantMap data, int attempt);
    void onLocalIceCandidate(const webrtc::IceCandidate &candidate);
    void onPeerState(webrtc::PeerConnection *pc, webrtc::PeerConnectionState state);
    void sendSignal(const QVariantMap &payload);
    void sendSpeakingState();
    void onIdleTimeout();
    void fail(const QString &outcome);
    void finish(TalkPhase finalPhase);

    SignedInSession &m_session;
    webrtc::MediaEngine &m_engine;
    ChildDevice m_device;
    TalkTimings m_timings;

    TalkPhase m_phase = TalkPhase::idle;
    std::optional<QString> m_outcome;
    std::optional<QString> m_sid;
    std::optional<QVariantList> m_ice;
    std::shared_ptr<webrtc::MediaStream> m_mic;
    webrtc::RtpSender *m_sender = nullptr;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    QPointer<webrtc::DataChannel> m_channel;
    bool m_speaking = false;
    bool m_childMicOn = false;
    bool m_micRequested = false;
    HeldSignals m_signals{[this](const QVariantMap &payload) { sendSignal(payload); }};
    RemoteCandidates m_candidates;
    MediaStepChain *m_micChain;
    QTimer m_startTimer;
    QTimer m_idleTimer;
    QMetaObject::Connection m_subscription;
    bool m_disposed = false;
    int m_attempt = 0;  // a finish makes the old run's work stale
    int m_peerGen = 0;  // a replaced connection's work is stale
    int m_replaced = 0;
    QString m_endReason;
};
