#pragma once

#include "app/calls/call_timings.h"
#include "app/calls/group_call_entry.h"
#include "app/service/group_call_phase.h"
#include "platform/webrtc/ice_candidate.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QWebSocket;

namespace webrtc {
class MediaEngine;
class MediaStream;
class PeerConnection;
class VideoRenderer;
struct TrackEvent;
enum class PeerConnectionState;
} // namespace webrtc

// Another participant of a group call, with its own peer connection.
struct GroupCallPeer {
    quint64 serial = 0; // tells a peer made anew under the same id from the old one
    QString peerId;
    QString name;
    bool videoOn = true;      // its last "media" said so
    bool micOn = true;
    bool videoShowing = false; // its picture has started
    bool connected = false;
    bool remoteDescriptionSet = false;
    webrtc::VideoRenderer *renderer = nullptr; // owned by the session
    QList<webrtc::IceCandidate> queuedCandidates;
    std::unique_ptr<webrtc::PeerConnection> pc;
    std::shared_ptr<webrtc::MediaStream> remoteStream;
};

// The parent's part in one family group call: local camera and
// microphone, the entry request, the call's own socket, and a full mesh of
// peer connections, one per other participant. The newcomer offers to
// everybody listed in its "peers"; whoever is in already answers. Changes
// are announced by changed(); notices by event().
class GroupCallSession : public QObject {
    Q_OBJECT
public:
    using SocketOpener = std::function<QWebSocket *(const QString &token)>;
    using Ringback = std::function<void(bool on)>;
    using EntryRequest = std::function<QCoro::Task<GroupCallEntry>()>;

    GroupCallSession(webrtc::MediaEngine &engine, bool caller, SocketOpener openSocket, Ringback ringback,
                     EntryRequest entryRequest, bool video, QObject *parent = nullptr);
    ~GroupCallSession() override;

    bool caller() const { return m_caller; }
    bool video() const { return m_video; }
    GroupCallPhase phase() const { return m_phase; }
    std::optional<QString> endReason() const { return m_endReason; }
    bool micOn() const { return m_micOn; }
    bool camOn() const { return m_camOn; }
    bool frontCamera() const { return m_frontCamera; }
    std::optional<QDateTime> connectedAt() const { return m_connectedAt; }
    bool hasLocalVideoTrack() const;
    bool inCall() const { return m_phase == GroupCallPhase::calling || m_phase == GroupCallPhase::live; }
    bool isDisposed() const { return m_disposed; }
    webrtc::VideoRenderer *localRenderer() const { return m_localRenderer; }
    // The other participants in the order they became known.
    QList<const GroupCallPeer *> peers() const;
    const GroupCallPeer *peer(const QString &peerId) const;
    bool noAnswerTimerActive() const { return m_noAnswer.isActive(); }

    // Opens the media, asks for entry and connects; nothing while in a call.
    QCoro::Task<> start();
    // Sends "leave" and ends the call ("ended" and "left" end it, any other
    // reason fails it); nothing outside a call.
    void leave(const QString &reason = QStringLiteral("ended"));
    void setMic(bool on);
    void setCamera(bool on);
    // Switching cameras is unsupported here; a failed flip changes nothing.
    QCoro::Task<> flipCamera();
    // Leaves a call still going and releases everything; no notification after it.
    void dispose();

    // One text frame of the call's socket (public for the socket's handler).
    void handleFrame(const QString &text);

Q_SIGNALS:
    void changed();
    // "joined", "left" or "declined", with the participant's name.
    void event(const QString &kind, const QString &name);

private:
    void setPhase(GroupCallPhase phase);
    void notify();
    void fail(const QString &reason);
    void endCall(GroupCallPhase phase, const QString &reason);
    void markLive();
    void setConnectedAt(const QJsonValue &value);
    void onNoAnswer();
    void onSocketLost();
    void send(const QJsonObject &message);
    void sendPeerSignal(const QString &peerId, const QVariantMap &payload);
    void sendOwnMediaState();
    GroupCallPeer *ensurePeer(const QString &peerId, const QString &name);
    void closePeer(GroupCallPeer &peer);
    // Offers go out one after another, in the order asked for.
    void offerTo(const QString &peerId);
    QCoro::Task<> pumpOffers();
    QCoro::Task<> makeOffer(QString peerId);
    QCoro::Task<> handlePeerSignal(QString peerId, QJsonObject data);
    void addCandidate(GroupCallPeer &peer, const webrtc::IceCandidate &candidate);
    void onPeerTrack(const QString &peerId, const webrtc::TrackEvent &event);
    void onPeerState(const QString &peerId, webrtc::PeerConnectionState state);
    GroupCallPeer *findPeer(const QString &peerId);
    // The peer, when it is still the one with this serial.
    GroupCallPeer *stillThere(const QString &peerId, quint64 serial);

    webrtc::MediaEngine &m_engine;
    const bool m_caller;
    SocketOpener m_openSocket;
    Ringback m_ringback;
    EntryRequest m_entryRequest;
    const bool m_video;

    GroupCallPhase m_phase = GroupCallPhase::idle;
    std::optional<QString> m_endReason;
    bool m_micOn = true;
    bool m_camOn = true;
    bool m_frontCamera = true;
    QVariantList m_ice;
    bool m_disposed = false;
    int m_generation = 0; // a new start or an end makes older awaits moot
    quint64 m_nextSerial = 1;
    std::vector<std::unique_ptr<GroupCallPeer>> m_peers;
    webrtc::VideoRenderer *m_localRenderer;
    std::optional<QDateTime> m_connectedAt;
    std::shared_ptr<webrtc::MediaStream> m_localStream;
    QPointer<QWebSocket> m_socket;
    bool m_socketOpened = false;
    QTimer m_noAnswer;
    QStringList m_offerQueue;
    bool m_offering = false;
};
