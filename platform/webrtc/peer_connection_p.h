#pragma once

#include "platform/webrtc/media_engine_options.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/pending_p.h"
#include "platform/webrtc/sdp_sections_p.h"
#include "platform/webrtc/ui_post_p.h"

#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace webrtc {

class TrackSource;
class SendBranch;
class EchoProbeSlot;
class IceLiveness;
struct ChannelBridge;

// Frames decoded per received SSRC, counted on streaming threads and read
// by getStats().
struct ReceiveCounters {
    struct Entry {
        MediaKind kind;
        quint64 framesDecoded = 0;
    };
    std::mutex mutex;
    std::map<guint, Entry> bySsrc;
};

// The payload types of this side's own description, as RTP caps, for the
// streaming threads. A peer may send on a type it left out of its answer
// (a browser narrowing its codecs still sends what the offer listed
// first), which webrtcbin alone would drop.
class OwnPayloads {
public:
    void set(const SdpSections &sections);
    // Caps for a type this side listed and decodes; empty otherwise.
    QByteArray capsFor(guint type);

private:
    std::mutex m_mutex;
    std::map<guint, QByteArray> m_caps;
};

// What every GStreamer callback of one connection needs. Callbacks run on
// GStreamer's threads and only post; `d` is dereferenced inside posted
// functions, on the UI thread, while the connection exists.
struct GstContext {
    std::shared_ptr<UiPost> post;
    PeerConnectionPrivate *d = nullptr;
    GstElement *pipeline = nullptr;
    bool testMedia = false;
    int loseFirstVideoPackets = 0;
    int firstPlaybackStartMs = 0;
    // Shared by the engine's connections: whether one started playing audio.
    std::shared_ptr<std::atomic<bool>> playbackStarted;
    std::shared_ptr<ReceiveCounters> counters = std::make_shared<ReceiveCounters>();
    // Where the received audio finds the echo probe of the microphone sent.
    std::shared_ptr<EchoProbeSlot> echo;
    std::shared_ptr<OwnPayloads> ownPayloads = std::make_shared<OwnPayloads>();
};

class PeerConnectionPrivate {
public:
    PeerConnection *q = nullptr;
    MediaEngineOptions options;
    std::shared_ptr<GstContext> ctx;
    GstElement *pipeline = nullptr;
    GstElement *webrtc = nullptr; // owned by the pipeline
    bool closed = false;
    PeerConnectionState state = PeerConnectionState::New;
    std::optional<SessionDescription> local, remote, pendingLocal;
    SdpSections localSections, remoteSections;
    std::vector<std::unique_ptr<RtpTransceiver>> transceivers;
    std::vector<std::shared_ptr<SendBranch>> sendBranches;
    QList<QPointer<DataChannel>> channels;
    QHash<QString, std::shared_ptr<MediaStream>> remoteStreams;
    std::vector<std::shared_ptr<TrackSource>> remoteSources;
    std::vector<std::shared_ptr<PendingStateBase>> pendings;
    std::unique_ptr<IceLiveness> liveness;
    QTimer *livenessTimer = nullptr;
    GstWebRTCDTLSTransport *watchedDtls = nullptr;   // own reference
    GstWebRTCSCTPTransport *watchedSctp = nullptr;   // own reference
    bool sctpWasConnected = false;
    // A change since the last offer that needs a new one; announced once
    // the signalling is stable again.
    bool negotiationChanged = false;
    bool negotiationQueued = false;
    bool dtlsWasConnected = false;

    ~PeerConnectionPrivate();

    void build(const RtcConfiguration &configuration);
    void connectSignals();
    void keep(const std::shared_ptr<PendingStateBase> &state);

    // UI-thread handlers of posted GStreamer events.
    void onIceCandidate(guint mline, const QString &candidate);
    void onStateNotify();
    void onDataChannel(GstWebRTCDataChannel *channel, std::shared_ptr<ChannelBridge> bridge);
    void onRemoteTrack(GstWebRTCRTPTransceiver *transceiver, std::shared_ptr<TrackSource> source);
    void onPipelineError(const QString &message);
    void onTransportState();

    // peer_connection_transport.cpp: liveness and the transports' ends.
    void startLiveness();
    int livenessInterval() const;
    int livenessSlack() const;
    void checkLiveness();
    void watchTransports();
    void unwatchTransports();
    void closeChannels();

    void needNegotiation();
    void announceNegotiationLater();

    DataChannel *wrapChannel(GstWebRTCDataChannel *channel, std::shared_ptr<ChannelBridge> bridge);
    RtpTransceiver *wrapperFor(GstWebRTCRTPTransceiver *transceiver, MediaKind kind);
    void setState(PeerConnectionState s);

    Pending<SessionDescription> createDescription(bool offer);
    PendingVoid setDescription(bool localSide, const SessionDescription &description);
    Pending<StatsReport> stats();
};

// GStreamer side (peer_connection_gst.cpp).
void wireDataChannel(const std::shared_ptr<GstContext> &ctx, GstWebRTCDataChannel *channel,
                     const std::shared_ptr<ChannelBridge> &bridge);
void connectWebrtcSignals(const std::shared_ptr<GstContext> &ctx, GstElement *webrtc);
// Posts onTransportState() whenever the transport's "state" changes.
void connectStateNotify(const std::shared_ptr<GstContext> &ctx, gpointer transport);
// Sends the DTLS close_notify of every transport in the pipeline.
void sendDtlsCloseNotify(GstElement *pipeline);
// Builds the encoder chain for a sender; returns its branch and transceiver.
std::shared_ptr<SendBranch> addSendChain(GstElement *pipeline, GstElement *webrtc, MediaKind kind,
                                         GstWebRTCRTPTransceiver **transceiver, int keyframeIntervalFrames);
// codec_caps.cpp: what a transceiver offers. Receiving: every codec a
// decoder is installed for, VP8 first, then H.264, then VP9. Sending: what
// the encoder chain makes (VP8, Opus), from the payloader's `ssrc`. Video
// asks for transport-wide congestion feedback, NACK, PLI and FIR.
GstCaps *receiveCodecCaps(MediaKind kind);
// RTP caps of a described payload this layer decodes, or empty.
QByteArray decodableRtpCaps(const QString &media, const SdpPayload &payload);
GstCaps *sendCodecCaps(MediaKind kind, guint ssrc);
GstWebRTCRTPTransceiverDirection gstDirection(TransceiverDirection direction);
StatsReport statsFromStructure(const GstStructure *stats, ReceiveCounters &counters);

} // namespace webrtc
