#pragma once

#include "app/calls/call_timings.h"
#include "app/service/call_phase.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "platform/webrtc/ice_candidate.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <memory>
#include <optional>

class FamilyRealtimeChannel;
class FamilyStore;
class LoopingSound;
class SignedInSession;
struct LiveSessionEvent;

namespace webrtc {
class DataChannel;
class MediaEngine;
class MediaStream;
class PeerConnection;
class VideoRenderer;
struct TrackEvent;
enum class PeerConnectionState;
} // namespace webrtc

// What a call screen shows of its call.
struct CallState {
    CallPhase phase = CallPhase::idle;
    std::optional<QString> endReason;
    bool micOn = true;
    bool camOn = true;
    bool noCamera = false;
    bool frontCamera = true;
    bool peerVideoOn = true;
    bool remoteVideoShown = false;
    bool peerReady = false;
    std::optional<QDateTime> connectedAt;
    std::optional<QString> sid;
    bool operator==(const CallState &) const = default;
};

// The end reason of an "error" frame's code: 806 or 403 forbidden, 800 or
// 400 unsupported, 820 or 410 missed, anything else (or none) failed.
QString callErrorReason(std::optional<int> code);
// The end reason of the child's "end" frame.
QString callEndReason(const std::optional<QString> &reason);
// A connected phase or later counts as live until it ends.
inline bool isLiveCallPhase(CallPhase phase) { return phase == CallPhase::ringing || phase == CallPhase::connected; }

// One audio or video call with a child's device. Signalling goes as "rc"
// frames of kind "call" over the family socket, in the order produced;
// media and the "call" data channel over one peer connection. Changes are
// announced by changed(); the owner (the call screen) disposes it.
class CallSession : public QObject {
    Q_OBJECT
public:
    CallSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, bool video, bool answering,
                std::optional<QString> ringId, QObject *parent = nullptr);
    // The same, showing the media in the given renderers (the screen keeps
    // them, and its video views, across calls).
    CallSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, bool video, bool answering,
                std::optional<QString> ringId, webrtc::VideoRenderer *remote, webrtc::VideoRenderer *local,
                QObject *parent = nullptr);
    ~CallSession() override;

    const CallState &state() const { return m_state; }
    const ChildDevice &device() const { return m_device; }
    bool video() const { return m_video; }
    bool answering() const { return m_answering; }
    bool hasLocalMedia() const { return bool(m_localStream); }
    bool ringbackPlaying() const { return bool(m_ringback); }

    webrtc::VideoRenderer *remoteRenderer() const { return m_remoteRenderer; }
    webrtc::VideoRenderer *localRenderer() const { return m_localRenderer; }
    webrtc::PeerConnection *peerConnection() const { return m_pc.get(); }

    // Opens the media and starts the call; nothing while it rings or is connected.
    QCoro::Task<> placeCall();
    // Hangs up at once (the "end" frame goes in the background); nothing
    // unless the call rings or is connected.
    void endCall(const QString &reason = QStringLiteral("parent"));
    void setMicEnabled(bool on);
    void setCameraEnabled(bool on);
    // Switching cameras is unsupported here; a failed flip changes nothing.
    QCoro::Task<> flipCamera();
    void setSpeakerphoneQuietly(bool on);
    // Hangs up a live call and releases everything; no notification after it.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();
    // The local media opened or failed (waits in the session use it).
    void mediaSettled();

private:
    enum class Media { none, opening, open, failed };

    void setPhase(CallPhase phase);
    void notify();
    void failCall(const QString &reason);
    void startRinging();
    void teardown(CallPhase target);
    QCoro::Task<bool> openMedia();
    QCoro::Task<bool> waitForMedia();
    void sendStart();
    void sendFrame(OutgoingLiveFrame frame, std::function<void()> onFailure = {});
    QCoro::Task<> pumpFrames();
    void sendSignal(const QVariantMap &payload);
    void sendMediaFlags();
    void onFrame(const LiveSessionEvent &event);
    QCoro::Task<> onStarted(QString sid, std::optional<QVariantList> ice);
    QCoro::Task<> setUpPeer(std::optional<QVariantList> ice);
    QCoro::Task<> applySignal(QVariantMap data);
    void addRemoteCandidate(const webrtc::IceCandidate &candidate);
    void onConnectionState(webrtc::PeerConnectionState state);
    void onRemoteTrack(const webrtc::TrackEvent &event);
    void applyPeerMediaFlags(const QString &text);
    void endOnceStarted();

    SignedInSession &m_session;
    QPointer<FamilyRealtimeChannel> m_channel;
    webrtc::MediaEngine &m_engine;
    const ChildDevice m_device;
    const bool m_video;
    bool m_answering;
    std::optional<QString> m_ringId;
    CallTimings m_timings;

    CallState m_state;
    Media m_media = Media::none;
    bool m_remoteAnswerSet = false;
    bool m_closing = false;
    bool m_disposed = false;
    HeldSignals m_signals{[this](const QVariantMap &payload) { sendSignal(payload); }};
    QList<webrtc::IceCandidate> m_queuedRemoteCandidates;

    std::unique_ptr<LoopingSound> m_ringback;
    webrtc::VideoRenderer *m_remoteRenderer;
    webrtc::VideoRenderer *m_localRenderer;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    QPointer<webrtc::DataChannel> m_dataChannel;
    std::shared_ptr<webrtc::MediaStream> m_localStream;
    std::shared_ptr<webrtc::MediaStream> m_remoteStream;
    QMetaObject::Connection m_frames;
    QTimer m_noAnswerTimer;
    QTimer m_disconnectedTimer;

    struct Outgoing {
        OutgoingLiveFrame frame;
        std::function<void()> onFailure;
    };
    QList<Outgoing> m_outbox;
    bool m_pumping = false;
};
