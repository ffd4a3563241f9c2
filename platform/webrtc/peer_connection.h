#pragma once

#include "platform/webrtc/data_channel_init.h"
#include "platform/webrtc/ice_candidate.h"
#include "platform/webrtc/media_stream.h"
#include "platform/webrtc/peer_connection_state.h"
#include "platform/webrtc/rtp_parameters.h"
#include "platform/webrtc/session_description.h"
#include "platform/webrtc/stats_report.h"
#include "platform/webrtc/track_event.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <memory>
#include <optional>

namespace webrtc {

class DataChannel;
class RtpTransceiver;
class RtpSender;
class PeerConnectionPrivate;
struct MediaEngineOptions;

struct TransceiverInit {
    TransceiverDirection direction = TransceiverDirection::SendRecv;
    std::shared_ptr<MediaStreamTrack> track; // may be empty
    QList<std::shared_ptr<MediaStream>> streams;
    QList<RtpEncodingParameters> sendEncodings; // at most one; default active
};

// One WebRTC peer connection. Every signal is emitted on the UI thread.
// Operations that wait are tasks; their failures are thrown as Error. After
// close() (idempotent, never blocks) outstanding tasks fail with "closed"
// from a later turn of the event loop, and no signal is emitted any more.
class PeerConnection : public QObject {
    Q_OBJECT
public:
    ~PeerConnection() override;

    QCoro::Task<SessionDescription> createOffer();
    QCoro::Task<SessionDescription> createAnswer();
    QCoro::Task<> setLocalDescription(SessionDescription description);
    QCoro::Task<> setRemoteDescription(SessionDescription description);
    // Candidates may arrive before the remote description; they are held.
    QCoro::Task<> addIceCandidate(IceCandidate candidate);
    QCoro::Task<StatsReport> getStats();

    std::optional<SessionDescription> localDescription() const;
    std::optional<SessionDescription> remoteDescription() const;
    // An empty candidate was added: the other side has sent all of its own.
    bool remoteCandidatesEnded() const { return m_remoteCandidatesEnded; }

    DataChannel *createDataChannel(const QString &label, const DataChannelInit &init = {});
    RtpTransceiver *addTransceiver(MediaKind kind, const TransceiverInit &init = {});
    RtpSender *addTrack(const std::shared_ptr<MediaStreamTrack> &track,
                        const QList<std::shared_ptr<MediaStream>> &streams = {});
    QList<RtpTransceiver *> transceivers() const;

    PeerConnectionState connectionState() const;
    void close();

Q_SIGNALS:
    void iceCandidate(const webrtc::IceCandidate &candidate);
    void connectionStateChanged(webrtc::PeerConnectionState state);
    void track(const webrtc::TrackEvent &event);
    void dataChannel(webrtc::DataChannel *channel);
    void negotiationNeeded();

private:
    friend class MediaEngine;
    friend class PeerConnectionPrivate;
    PeerConnection(const MediaEngineOptions &options, const struct RtcConfiguration &configuration);
    std::unique_ptr<PeerConnectionPrivate> d;
    bool m_remoteCandidatesEnded = false;
};

} // namespace webrtc
