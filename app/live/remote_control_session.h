#pragma once

#include "app/live/ctl_message.h"
#include "app/live/desktop_frame_assembler.h"
#include "app/live/file_transfer_engine.h"
#include "app/live/live_peer_signals.h"
#include "app/live/relay_frame_assembler.h"
#include "app/live/remote_input.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/service/rc_phase.h"
#include "app/service/realtime_events.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/video_renderer.h"

#include <qcoro/qcorotask.h>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class SignedInSession;

namespace webrtc {
class MediaEngine;
class PeerConnection;
struct IceCandidate;
struct TrackEvent;
enum class PeerConnectionState;
} // namespace webrtc

// The waits of a remote-control session in its own seconds; `scale`
// multiplies each (tests run them in milliseconds).
struct RemoteControlTimings {
    double scale = 1.0;
    static constexpr double startSeconds = 45;
    static constexpr double restartFirstSeconds = 75;
    static constexpr double restartNextSeconds = 15;
    static constexpr double restartDeadlineSeconds = 360;
    static constexpr double permResetSeconds = 10;
    static constexpr double wheelSeconds = 0.040;
    static constexpr double pasteSeconds = 0.250;

    std::chrono::milliseconds wait(double seconds) const
    {
        return std::chrono::milliseconds(qMax<qint64>(1, qRound64(seconds * 1000.0 * scale)));
    }
};

// The modifiers latched on the shortcut panel; notifies on change.
class HeldModifiers : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const ModifierSet &value() const { return m_value; }
    void set(const ModifierSet &value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed();
    }
    void toggle(const QString &name)
    {
        ModifierSet copy = m_value;
        if (!copy.remove(name))
            copy.insert(name);
        set(copy);
    }

Q_SIGNALS:
    void changed();

private:
    ModifierSet m_value;
};

// One remote view and control session with a child device: signalling on
// the family realtime channel, the peer connection (or, for the lite child
// program and android, the relayed pictures), input, control messages,
// the restart of the child computer and reconnects. One object per screen
// attempt: ended and failed are final. Every visible change emits
// changed(), never after dispose().
class RemoteControlSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kMoveQueueLimit = 2048;

    RemoteControlSession(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device,
                         QObject *parent = nullptr);
    ~RemoteControlSession() override;

    RemoteControlTimings &timings() { return m_timings; }

    // --- State -------------------------------------------------------------
    const ChildDevice &device() const { return m_device; }
    RcPhase phase() const { return m_phase; }
    bool isActive() const { return m_phase == RcPhase::starting || m_phase == RcPhase::waiting || m_phase == RcPhase::connected; }
    const std::optional<QString> &outcome() const { return m_outcome; }
    const std::optional<QString> &sid() const { return m_sid; }
    webrtc::VideoRenderer *renderer() const { return m_renderer; }
    const std::optional<QSizeF> &videoSize() const { return m_videoSize; }
    HeldModifiers &heldModifiers() const { return *m_held; }
    bool screenOff() const { return m_screenOff; }
    bool locked() const { return m_locked; }
    const std::optional<QByteArray> &lastRelayPicture() const { return m_lastRelayPicture; }
    const QList<RemoteScreen> &screens() const { return m_screens; }
    const std::optional<QString> &currentScreen() const { return m_currentScreen; }
    const QString &quality() const { return m_quality; }
    const std::optional<QString> &desktopName() const { return m_desktopName; }
    const QSet<QString> &missingPermissions() const { return m_missingPermissions; }
    const std::optional<QString> &permissionResetState() const { return m_permResetState; }
    bool relaunchSent() const { return m_relaunchSent; }
    const DesktopFrameAssembler &desktopPictures() const { return m_desktop; }
    bool waitingForRestart() const { return m_waitingForRestart; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    bool everConnected() const { return m_everConnected; }
    bool isDisposed() const { return m_disposed; }
    bool inputChainPending() const { return m_inputChainPending; }
    bool isRelayMode() const;
    // A desktop name is known and is not "default" (any letter case).
    bool isSecureDesktopShown() const;
    // The peer connection and channels, for the tests.
    webrtc::PeerConnection *peerConnection() const { return m_pc.get(); }
    webrtc::DataChannel *channel(const QString &label) const;

    // --- Operations --------------------------------------------------------
    // Subscribes, sends the start frame and arms the start timer.
    void start();
    // The parent's "end": one end frame while a session id is known.
    QCoro::Task<> end();
    // The screen closes: ends a running session, then releases everything.
    void dispose();

    void sendRemoteInput(const RemoteInputEvent &event);
    void setRemoteQuality(const QString &level);
    void selectRemoteScreen(const QString &id);
    void sendCtlMessage(const QVariantMap &message);
    void pasteClipboardToChild();
    void syncClipboardThenPasteKey(const ModifierSet &modifiers);
    // The paste key: the clipboard goes first unless in relay mode or a paste is pending.
    void pressPasteKey(const ModifierSet &modifiers);
    // The held modifiers plus the physically held ones; "meta" only for a Mac.
    ModifierSet pointerModifiers(const ModifierSet &physical) const;
    void resetPermissions();
    void relaunchOnMac();
    // Sends the restart command and waits up to 360 s for the computer.
    void restartChildComputer();

    // Files both ways on "ctl": every transfer of the session in order of
    // its first report; a finished one can be hidden.
    const QList<FileTransferPtr> &transfers() const { return m_transferList; }
    FileTransferEngine *transferEngine() const { return m_transfers.get(); }
    void cancelTransfer(const FileTransferPtr &transfer);
    void hideTransfer(const FileTransferPtr &transfer);
    // Sends the local file to the child on "ctl"; yields the transfer (none
    // without a transfer engine or an unreadable file).
    QCoro::Task<FileTransferPtr> sendLocalFile(QString path);

    // Frames of the realtime channel (public for the tests' bad-input rows).
    void handleLiveFrame(const LiveSessionEvent &frame);

Q_SIGNALS:
    void changed();
    // The parent's clipboard text is too long for the channel: neither it
    // nor the paste key went to the child, which would paste its old one.
    void clipboardTooLarge();

private:
    void notify();
    void logTiming(const char *event);
    void sendStart();
    void onStartTimeout();
    QCoro::Task<> setupPeerConnection(int attempt);
    void onReady();
    QCoro::Task<> applyRemoteSignal(QVariantMap data, int attempt);
    void onLocalIceCandidate(const webrtc::IceCandidate &candidate);
    void onConnectionState(webrtc::PeerConnection *pc, webrtc::PeerConnectionState state);
    void onRemoteTrack(webrtc::PeerConnection *pc, const webrtc::TrackEvent &event);
    void onRemoteDataChannel(webrtc::PeerConnection *pc, webrtc::DataChannel *channel);
    void onFramesMessage(const QByteArray &message);
    void onCtlText(const QString &text);
    void handleRelayMessage(const QVariantMap &data);
    void onDeviceEnd(const LiveSessionEvent &frame);
    void reconnect();
    void restartSession();
    void armRestartWait(double seconds);
    void restartWaitTick();
    void fail(const QString &outcome);
    void teardown(RcPhase finalPhase);
    void forgetConnection();
    void sendEndFrame();
    void sendSignal(const QVariantMap &payload);
    void routeInput(const RemoteInputEvent &event);
    void flushWheel();
    void sendOnChannel(webrtc::DataChannel *channel, const QVariantMap &message);
    QCoro::Task<> runClipboardSync(ModifierSet modifiers);
    void connectedAtLast();
    void makeTransferEngine();
    void closeTransferEngine();

    SignedInSession &m_session;
    webrtc::MediaEngine &m_engine;
    ChildDevice m_device;
    RemoteControlTimings m_timings;

    RcPhase m_phase = RcPhase::starting;
    std::optional<QString> m_outcome;
    QPointer<webrtc::VideoRenderer> m_renderer;
    std::optional<QSizeF> m_videoSize;
    HeldModifiers *m_held;
    bool m_screenOff = false;
    bool m_locked = false;
    std::optional<QByteArray> m_lastRelayPicture;
    std::unique_ptr<RelayFrameAssembler> m_relay;
    QList<RemoteScreen> m_screens;
    std::optional<QString> m_currentScreen;
    QString m_quality = QStringLiteral("auto");
    std::optional<QString> m_desktopName;
    QSet<QString> m_missingPermissions;
    std::optional<QString> m_permResetState;
    QTimer m_permResetTimer;
    bool m_relaunchSent = false;
    DesktopFrameAssembler m_desktop;
    bool m_waitingForRestart = false;
    std::optional<QString> m_sid;
    std::optional<QVariantList> m_ice;
    std::unique_ptr<webrtc::PeerConnection> m_pc;
    QPointer<webrtc::DataChannel> m_input;
    QPointer<webrtc::DataChannel> m_move;
    QPointer<webrtc::DataChannel> m_ctl;
    QPointer<webrtc::DataChannel> m_frames;
    QMetaObject::Connection m_subscription;
    QTimer m_startTimer;
    QTimer m_restartTimer;
    RemoteCandidates m_candidates;
    int m_reconnectAttempts = 0;
    bool m_everConnected = false;
    bool m_connectionLost = false;
    HeldSignals m_signals{[this](const QVariantMap &payload) { sendSignal(payload); }};
    QElapsedTimer m_stopwatch;
    QElapsedTimer m_restartClock;
    bool m_restartDeadlineSet = false;
    bool m_inputChainPending = false;
    QList<RemoteInputEvent> m_waitingInput;
    double m_wheelX = 0;
    double m_wheelY = 0;
    QTimer m_wheelTimer;
    std::optional<QString> m_lastClipboardText;
    bool m_disposed = false;
    int m_attempt = 0; // a new peer attempt (reconnect, restart wait) makes the old one's work stale
    bool m_firstFrameLogged = false;
    std::unique_ptr<FileTransferEngine> m_transfers;
    QList<FileTransferPtr> m_transferList;
};
