/*
 * Runs a peer connection on a GStreamer pipeline that holds one webrtcbin. Requests such as
 * offers, descriptions and statistics go out as webrtcbin signals with a GstPromise; the promise's
 * callback copies the reply and posts it through UiPost, which settles the Pending a coroutine
 * awaits. Events from webrtcbin come back through the shared GstContext to the on... handlers,
 * which update the private state and emit Qt signals. The closed flag is the common guard: once it
 * is set, handlers return early and requests are rejected with "closed". close() ends everything
 * in a fixed order and also runs from the destructor.
 */
#include "platform/webrtc/peer_connection.h"

#include "platform/webrtc/data_channel_p.h"
#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/ice_liveness_p.h"
#include "platform/webrtc/ice_server_uris.h"
#include "platform/webrtc/live_objects_p.h"
#include "platform/webrtc/loopback_ice_p.h"
#include "platform/webrtc/peer_connection_p.h"
#include "platform/webrtc/rtc_configuration.h"
#include "platform/webrtc/rtp_transceiver.h"
#include "platform/webrtc/send_branch_p.h"
#include "platform/webrtc/track_source_p.h"
#include "platform/webrtc/webrtc_error.h"

#include <gst/sdp/sdp.h>

#include <QRegularExpression>

namespace webrtc {

namespace {

// Returns an empty string when there is no error, which includes a null reply: webrtcbin answers
// some requests without a structure. An error field that holds no GError still yields the text
// "error", so it is not mistaken for success.
QString replyError(const GstStructure *reply)
{
    if (!reply || !gst_structure_has_field(reply, "error"))
        return {};
    GError *error = nullptr;
    gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    const QString text = QString::fromUtf8(error ? error->message : "error");
    g_clear_error(&error);
    return text;
}

// What a promise callback needs once webrtcbin answers. It holds shared handles and no pointer to
// the connection, so a late reply does not depend on the connection still existing.
template<typename T>
struct PromiseData {
    std::shared_ptr<UiPost> post;
    Pending<T> pending;
    QString type;
    std::shared_ptr<ReceiveCounters> counters;
};

// The heap copy of data belongs to the promise, whose destroy notify deletes it. The callback
// therefore must not delete it.
template<typename T>
GstPromise *newPromise(GstPromiseChangeFunc fn, PromiseData<T> data)
{
    return gst_promise_new_with_change_func(fn, new PromiseData<T>(std::move(data)),
                                            [](gpointer p) { delete static_cast<PromiseData<T> *>(p); });
}

// Settles a create-offer or create-answer request. The promise is already settled when this runs,
// so the wait returns at once and only tells a reply from an interruption or expiry.
void onDescriptionCreated(GstPromise *promise, gpointer user)
{
    auto *data = static_cast<PromiseData<SessionDescription> *>(user);
    QString sdp, error;
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) {
        error = QStringLiteral("interrupted");
    } else {
        const GstStructure *reply = gst_promise_get_reply(promise);
        error = replyError(reply);
        GstWebRTCSessionDescription *desc = nullptr;
        // The type doubles as the field name in the reply: an offer arrives under "offer", an
        // answer under "answer".
        if (error.isEmpty() && reply)
            gst_structure_get(reply, data->type.toUtf8().constData(), GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc,
                              nullptr);
        if (desc) {
            gchar *text = gst_sdp_message_as_text(desc->sdp);
            sdp = QString::fromUtf8(text);
            g_free(text);
            gst_webrtc_session_description_free(desc);
        } else if (error.isEmpty()) {
            error = QStringLiteral("no description");
        }
    }
    // The reply belongs to the promise, so the SDP and error text were copied out before this
    // reference is given up.
    gst_promise_unref(promise);
    data->post->post([pending = data->pending, type = data->type, sdp, error] {
        if (error.isEmpty())
            pending.resolve({type, sdp});
        else
            pending.reject(QStringLiteral("failed"), error);
    });
}

// A reply without an error means webrtcbin accepted the description. Any other outcome, an
// interruption included, rejects with "invalidDescription".
void onDescriptionSet(GstPromise *promise, gpointer user)
{
    auto *data = static_cast<PromiseData<std::monostate> *>(user);
    const QString error = gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED
                              ? replyError(gst_promise_get_reply(promise))
                              : QStringLiteral("interrupted");
    gst_promise_unref(promise);
    data->post->post([pending = data->pending, error] {
        if (error.isEmpty())
            pending.resolve({});
        else
            pending.reject(QStringLiteral("invalidDescription"), error);
    });
}

void onStats(GstPromise *promise, gpointer user)
{
    auto *data = static_cast<PromiseData<StatsReport> *>(user);
    StatsReport report;
    const bool ok = gst_promise_wait(promise) == GST_PROMISE_RESULT_REPLIED;
    // The report is built while the promise still owns the reply; the counters add what this layer
    // counted itself on the receiving side.
    if (ok)
        report = statsFromStructure(gst_promise_get_reply(promise), *data->counters);
    gst_promise_unref(promise);
    data->post->post([pending = data->pending, report, ok] {
        if (ok)
            pending.resolve(report);
        else
            pending.reject(QStringLiteral("failed"), QStringLiteral("no statistics"));
    });
}

// "candidate:<foundation> <component> <udp|tcp> <priority> <address> <port> typ <type> ..."
bool isWellFormedCandidate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^candidate:\\S+ \\d+ (udp|tcp) \\d+ \\S+ \\d{1,5} typ (host|srflx|prflx|relay)( .*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

} // namespace

PeerConnection::PeerConnection(const MediaEngineOptions &options, const RtcConfiguration &configuration)
    : d(std::make_unique<PeerConnectionPrivate>())
{
    // build() needs q for the UiPost, so it is set first. If build() throws, the destructor does
    // not run, which is why build() cleans up its own failures.
    d->q = this;
    d->options = options;
    d->build(configuration);
}

PeerConnection::~PeerConnection()
{
    close();
}

void PeerConnectionPrivate::build(const RtcConfiguration &configuration)
{
    pipeline = gst_pipeline_new(nullptr);
    trackLiveObject(pipeline);
    webrtc = gst_element_factory_make("webrtcbin", nullptr);
    if (!webrtc) {
        closed = true;
        // The exchange leaves pipeline null, so the pipeline has a single path to its teardown. No
        // GstContext exists yet, hence nothing to detach here.
        teardownPipelineLater(std::exchange(pipeline, nullptr));
        throw Error(QStringLiteral("unsupported"), QStringLiteral("GStreamer webrtcbin is not installed"));
    }
    trackLiveObject(webrtc);
    // Max-bundle puts all media and data on one transport. The latency is clamped before the
    // unsigned cast: -5 becomes 0 instead of wrapping to a huge value.
    g_object_set(webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, "latency",
                 guint(std::max(0, options.receiverLatencyMs)), nullptr);
    const IceServerUris uris = IceServerUris::from(configuration.iceServers);
    if (!uris.stun.isEmpty())
        g_object_set(webrtc, "stun-server", uris.stun.toUtf8().constData(), nullptr);
    // webrtcbin has a single stun-server property, but takes any number of TURN servers, one
    // signal each.
    for (const QString &turn : uris.turn) {
        gboolean added = FALSE;
        g_signal_emit_by_name(webrtc, "add-turn-server", turn.toUtf8().constData(), &added);
    }
    // The bin takes ownership of webrtcbin, so the webrtc member is a borrowed pointer that is
    // valid only as long as the pipeline.
    gst_bin_add(GST_BIN(pipeline), webrtc);
    if (options.allowLoopback)
        addLoopbackAddress(webrtc);

    // The context is filled before the signals are connected, because the signal handlers receive
    // it; the pipeline starts last, when the handlers are in place.
    ctx = std::make_shared<GstContext>();
    ctx->post = std::make_shared<UiPost>(q);
    ctx->d = this;
    ctx->pipeline = pipeline;
    ctx->testMedia = options.testMediaSources;
    ctx->loseFirstVideoPackets = options.testLoseFirstVideoPackets;
    ctx->firstPlaybackStartMs = options.testFirstPlaybackStartMs;
    ctx->echo = std::make_shared<EchoProbeSlot>();
    connectWebrtcSignals(ctx, webrtc);
    startLiveness();
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        closed = true;
        // Handlers may already have been connected and running, so posting is cut off before the
        // pipeline goes away.
        ctx->post->detach();
        teardownPipelineLater(std::exchange(pipeline, nullptr));
        throw Error(QStringLiteral("failed"), QStringLiteral("the connection's pipeline did not start"));
    }
}

// Registers a request so that close() can reject it if no reply has come by then. Finished entries
// are purged on each call, which keeps the list from growing. On a closed connection the request
// is rejected here, so callers can simply return it.
void PeerConnectionPrivate::keep(const std::shared_ptr<PendingStateBase> &state)
{
    std::erase_if(pendings, [](const auto &p) { return p->done; });
    pendings.push_back(state);
    if (closed)
        PendingStateBase::rejectLater(state, QStringLiteral("closed"));
}

Pending<SessionDescription> PeerConnectionPrivate::createDescription(bool offer)
{
    Pending<SessionDescription> pending;
    keep(pending.state());
    if (closed)
        return pending;
    const QString type = offer ? QStringLiteral("offer") : QStringLiteral("answer");
    if (offer)
        negotiationChanged = false; // this offer carries every change so far
    // A change made after the flag was cleared sets it again and leads to another
    // negotiationNeeded.
    GstPromise *promise = newPromise(onDescriptionCreated, PromiseData<SessionDescription>{ctx->post, pending, type, {}});
    g_signal_emit_by_name(webrtc, offer ? "create-offer" : "create-answer", nullptr, promise);
    return pending;
}

// Uses two pendings: done is settled by webrtcbin's reply, and pending only after the bookkeeping
// that follows. A caller that awaited pending thus finds local or remote already updated.
PendingVoid PeerConnectionPrivate::setDescription(bool localSide, const SessionDescription &description)
{
    PendingVoid pending;
    keep(pending.state());
    if (closed)
        return pending;
    GstSDPMessage *message = nullptr;
    gst_sdp_message_new_from_text(description.sdp.toUtf8().constData(), &message);
    // Whatever is not "offer" counts as an answer here; checkDescription has let only these two
    // types through.
    const GstWebRTCSDPType type = description.type == QLatin1String("offer") ? GST_WEBRTC_SDP_TYPE_OFFER
                                                                             : GST_WEBRTC_SDP_TYPE_ANSWER;
    GstWebRTCSessionDescription *desc = gst_webrtc_session_description_new(type, message);
    PendingVoid done;
    keep(done.state());
    // The layer's own bookkeeping follows the description once webrtcbin took it.
    GstPromise *promise = newPromise(onDescriptionSet, PromiseData<std::monostate>{ctx->post, done, {}, {}});
    if (localSide) {
        // Stored before the signal goes out, because candidates can be reported while the
        // description is still being applied, and onIceCandidate looks up their mid in these
        // sections.
        localSections = SdpSections::parse(description.sdp);
        ctx->ownPayloads->set(localSections);
    }
    g_signal_emit_by_name(webrtc, localSide ? "set-local-description" : "set-remote-description", desc, promise);
    // The description took over message when it was made, so this frees both.
    gst_webrtc_session_description_free(desc);
    // The lambda captures nothing on purpose: its parameters are copied into the coroutine frame,
    // while captures would vanish with the temporary lambda at the first suspension. The task
    // starts at once and carries on although its handle is dropped.
    [](PeerConnectionPrivate *self, PendingVoid done, PendingVoid pending, bool localSide,
       SessionDescription description) -> QCoro::Task<> {
        try {
            co_await done;
        } catch (const Error &e) {
            // This path, which a rejection from close() also takes, returns without touching self,
            // as the connection may be gone by now.
            pending.reject(e.code(), QString::fromUtf8(e.what()));
            co_return;
        }
        if (!self->closed) {
            if (localSide) {
                self->local = description;
            } else {
                self->remote = description;
                self->remoteSections = SdpSections::parse(description.sdp);
            }
            self->watchTransports();
            // A change made during an exchange was not announced, since signaling was not stable.
            // This asks again now that the state may have settled.
            self->announceNegotiationLater();
        }
        pending.resolve({});
    }(this, done, pending, localSide, description);
    return pending;
}

Pending<StatsReport> PeerConnectionPrivate::stats()
{
    Pending<StatsReport> pending;
    keep(pending.state());
    if (closed)
        return pending;
    GstPromise *promise = newPromise(onStats, PromiseData<StatsReport>{ctx->post, pending, {}, ctx->counters});
    g_signal_emit_by_name(webrtc, "get-stats", nullptr, promise);
    return pending;
}

// Throws when awaited if the connection is closed or webrtcbin reports an error.
QCoro::Task<SessionDescription> PeerConnection::createOffer()
{
    const auto pending = d->createDescription(true);
    SessionDescription offer = co_await pending;
    // The sections' order is fixed by the first negotiation.
    if (!d->local)
        offer.sdp = dataSectionFirst(offer.sdp);
    co_return offer;
}

QCoro::Task<SessionDescription> PeerConnection::createAnswer()
{
    const auto pending = d->createDescription(false);
    co_return co_await pending;
}

namespace {
// Runs before webrtcbin sees the text, so a wrong type or an SDP without usable sections fails
// without changing any state.
void checkDescription(const SessionDescription &description)
{
    if (description.type != QLatin1String("offer") && description.type != QLatin1String("answer"))
        throw Error(QStringLiteral("invalidDescription"), QStringLiteral("type must be offer or answer"));
    if (!SdpSections::parse(description.sdp).valid)
        throw Error(QStringLiteral("invalidDescription"), QStringLiteral("not an SDP text with media sections"));
}
} // namespace

// Takes the description by value, because a reference could dangle while the coroutine is
// suspended.
QCoro::Task<> PeerConnection::setLocalDescription(SessionDescription description)
{
    if (d->closed)
        throw Error(QStringLiteral("closed"));
    checkDescription(description);
    const auto pending = d->setDescription(true, description);
    co_await pending;
}

QCoro::Task<> PeerConnection::setRemoteDescription(SessionDescription description)
{
    if (d->closed)
        throw Error(QStringLiteral("closed"));
    checkDescription(description);
    const auto pending = d->setDescription(false, description);
    co_await pending;
}

QCoro::Task<> PeerConnection::addIceCandidate(IceCandidate candidate)
{
    if (d->closed)
        throw Error(QStringLiteral("closed"));
    QString text = candidate.candidate.trimmed();
    // Accepts the SDP attribute form too: "a=candidate:..." loses its first two characters and
    // then matches the pattern.
    if (text.startsWith(QLatin1String("a=")))
        text.remove(0, 2);
    if (text.isEmpty()) {
        // The end of the other side's candidates; ICE needs nothing more.
        m_remoteCandidatesEnded = true;
        co_return;
    }
    if (!isWellFormedCandidate(text))
        throw Error(QStringLiteral("invalidCandidate"), text.left(80));
    // An explicit index wins over the mid. With neither, or with a mid the remote description does
    // not have, mline stays negative and the candidate is refused.
    int mline = candidate.sdpMLineIndex.value_or(-1);
    if (mline < 0 && candidate.sdpMid)
        mline = d->remoteSections.indexOfMid(*candidate.sdpMid);
    // The upper bound is checked only once a remote description exists. A candidate that arrives
    // earlier passes with an index, but not with a mid alone, as remoteSections is still empty.
    if (mline < 0 || (d->remote && mline >= d->remoteSections.sections.size()))
        throw Error(QStringLiteral("invalidCandidate"), QStringLiteral("unknown media section"));
    g_signal_emit_by_name(d->webrtc, "add-ice-candidate", guint(mline), text.toUtf8().constData());
    co_return;
}

QCoro::Task<StatsReport> PeerConnection::getStats()
{
    const auto pending = d->stats();
    co_return co_await pending;
}

std::optional<SessionDescription> PeerConnection::localDescription() const
{
    return d->local;
}

std::optional<SessionDescription> PeerConnection::remoteDescription() const
{
    return d->remote;
}

// Makes a channel on this side and returns its wrapper, which belongs to the connection; the
// caller must not keep the pointer beyond the connection's life.
DataChannel *PeerConnection::createDataChannel(const QString &label, const DataChannelInit &init)
{
    if (d->closed)
        throw Error(QStringLiteral("closed"));
    GstStructure *options = gst_structure_new("options", "ordered", G_TYPE_BOOLEAN, gboolean(init.ordered),
                                              "protocol", G_TYPE_STRING, init.protocol.toUtf8().constData(),
                                              "negotiated", G_TYPE_BOOLEAN, gboolean(init.negotiated), nullptr);
    if (init.maxPacketLifeTime > 0)
        gst_structure_set(options, "max-packet-lifetime", G_TYPE_INT, init.maxPacketLifeTime, nullptr);
    if (init.maxRetransmits > 0)
        gst_structure_set(options, "max-retransmits", G_TYPE_INT, init.maxRetransmits, nullptr);
    // The id is passed only for a channel both peers agreed on themselves; otherwise webrtcbin
    // picks one.
    if (init.negotiated)
        gst_structure_set(options, "id", G_TYPE_INT, init.id, nullptr);
    GstWebRTCDataChannel *channel = nullptr;
    g_signal_emit_by_name(d->webrtc, "create-data-channel", label.toUtf8().constData(), options, &channel);
    gst_structure_free(options);
    if (!channel)
        throw Error(QStringLiteral("failed"), QStringLiteral("data channel not created"));
    // Further channels share the data section of the local description, so they need no new offer
    // once it is there.
    const auto &sections = d->localSections.sections;
    if (std::none_of(sections.cbegin(), sections.cend(), [](const SdpSection &s) { return s.media == QLatin1String("application"); }))
        d->needNegotiation(); // the first channel adds the data section
    auto bridge = std::make_shared<ChannelBridge>();
    wireDataChannel(d->ctx, channel, bridge);
    return d->wrapChannel(channel, bridge);
}

// Takes over the caller's reference to the channel and ties wrapper and bridge to each other. The
// wrapper is a QObject child of the connection.
DataChannel *PeerConnectionPrivate::wrapChannel(GstWebRTCDataChannel *channel, std::shared_ptr<ChannelBridge> bridge)
{
    trackLiveObject(channel);
    auto *w = new DataChannel(q);
    w->d->channel = channel;
    w->d->bridge = bridge;
    bridge->wrapper = w;
    gchar *label = nullptr;
    GstWebRTCDataChannelState state = GST_WEBRTC_DATA_CHANNEL_STATE_CONNECTING;
    g_object_get(channel, "label", &label, "ready-state", &state, nullptr);
    w->d->label = QString::fromUtf8(label);
    g_free(label);
    // The channel may have opened before it was wrapped, so the present state is read once here;
    // in other states the wrapper keeps its initial value.
    if (state == GST_WEBRTC_DATA_CHANNEL_STATE_OPEN)
        w->d->state = DataChannelState::Open;
    channels << w;
    return w;
}

void PeerConnectionPrivate::onDataChannel(GstWebRTCDataChannel *channel, std::shared_ptr<ChannelBridge> bridge)
{
    if (closed)
        return;
    // wrapChannel keeps the reference it is given, so one is added here. createDataChannel instead
    // passes on the one it received from webrtcbin.
    DataChannel *w = wrapChannel(GST_WEBRTC_DATA_CHANNEL(gst_object_ref(channel)), std::move(bridge));
    Q_EMIT q->dataChannel(w);
}

// Sending directions build a send chain that yields the transceiver; the others ask webrtcbin for
// one with the codecs this side can receive. Both then share the wrapping and the negotiation
// request.
RtpTransceiver *PeerConnection::addTransceiver(MediaKind kind, const TransceiverInit &init)
{
    if (d->closed)
        throw Error(QStringLiteral("closed"));
    if (init.track && init.track->kind() != kind)
        throw Error(QStringLiteral("invalidTrack"), QStringLiteral("track kind differs from the transceiver's"));
    GstWebRTCRTPTransceiver *transceiver = nullptr;
    std::shared_ptr<SendBranch> branch;
    const bool sends = init.direction == TransceiverDirection::SendRecv || init.direction == TransceiverDirection::SendOnly;
    if (sends) {
        branch = addSendChain(d->pipeline, d->webrtc, kind, &transceiver, d->options.keyframeIntervalFrames);
        if (branch)
            branch->setEchoProbeSlot(d->ctx->echo);
    } else {
        GstCaps *caps = receiveCodecCaps(kind);
        g_signal_emit_by_name(d->webrtc, "add-transceiver", gstDirection(init.direction), caps, &transceiver);
        gst_caps_unref(caps);
    }
    if (!transceiver)
        throw Error(QStringLiteral("failed"), QStringLiteral("transceiver not created"));
    auto wrapper = std::make_unique<RtpTransceiver>(transceiver, kind, branch);
    gst_object_unref(transceiver);
    // addSendChain is not told the direction, so this is where SendOnly and SendRecv become
    // different.
    wrapper->setDirection(init.direction);
    if (branch) {
        // Of the encodings, only the first one's active flag is used; an empty list leaves the
        // branch's default. The track set next may be null, which makes a sender without media.
        if (!init.sendEncodings.isEmpty())
            branch->setActive(init.sendEncodings.first().active);
        branch->setTrack(init.track);
        d->sendBranches.push_back(branch);
    }
    d->transceivers.push_back(std::move(wrapper));
    d->needNegotiation();
    // The pointer stays valid when the vector grows, because the vector moves the unique_ptr and
    // not the transceiver.
    return d->transceivers.back().get();
}

RtpSender *PeerConnection::addTrack(const std::shared_ptr<MediaStreamTrack> &track,
                                    const QList<std::shared_ptr<MediaStream>> &streams)
{
    // Checked here because the kind is read from the track. Each call makes a new transceiver.
    if (!track)
        throw Error(QStringLiteral("invalidTrack"));
    return addTransceiver(track->kind(), {TransceiverDirection::SendRecv, track, streams, {}})->sender();
}

QList<RtpTransceiver *> PeerConnection::transceivers() const
{
    QList<RtpTransceiver *> out;
    for (const auto &t : d->transceivers)
        out << t.get();
    return out;
}

// Matches on the native handle, so a track arriving on a transceiver made by addTransceiver gets
// that same wrapper. One that the remote description brought in is wrapped now, without a send
// branch.
RtpTransceiver *PeerConnectionPrivate::wrapperFor(GstWebRTCRTPTransceiver *transceiver, MediaKind kind)
{
    for (const auto &t : transceivers)
        if (t->handle() == transceiver)
            return t.get();
    transceivers.push_back(std::make_unique<RtpTransceiver>(transceiver, kind, nullptr));
    return transceivers.back().get();
}

void PeerConnectionPrivate::onRemoteTrack(GstWebRTCRTPTransceiver *transceiver, std::shared_ptr<TrackSource> source)
{
    if (closed) {
        // Nothing will hold or stop this source after close(), so it is stopped at once.
        source->stop();
        return;
    }
    remoteSources.push_back(source);
    TrackEvent event;
    event.transceiver = wrapperFor(transceiver, source->kind());
    event.track = std::make_shared<MediaStreamTrack>(source);
    // The mid leads to the remote section, which names the track's streams. If audio and video
    // both name stream "s", the first creates it and the second finds it in remoteStreams, so both
    // events carry one MediaStream. Without a matching section the event has no streams.
    const int index = remoteSections.indexOfMid(event.transceiver->mid());
    if (index >= 0) {
        for (const QString &id : remoteSections.sections.at(index).streamIds) {
            auto &stream = remoteStreams[id];
            if (!stream)
                stream = std::make_shared<MediaStream>(id);
            stream->addTrack(event.track);
            event.streams << stream;
        }
    }
    Q_EMIT q->track(event);
}

void PeerConnectionPrivate::onIceCandidate(guint mline, const QString &candidate)
{
    if (closed)
        return;
    IceCandidate c{candidate, std::nullopt, int(mline)};
    // With two local sections, index 1 gets its mid, while index 2 is reported by index alone.
    if (int(mline) < localSections.sections.size())
        c.sdpMid = localSections.sections.at(int(mline)).mid;
    Q_EMIT q->iceCandidate(c);
}

// Reads the state afresh instead of trusting the notification, which may arrive after further
// changes; setState ignores repeats. The closed check also matters because close() sets webrtc to
// null.
void PeerConnectionPrivate::onStateNotify()
{
    if (closed)
        return;
    GstWebRTCPeerConnectionState s = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(webrtc, "connection-state", &s, nullptr);
    switch (s) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW: setState(PeerConnectionState::New); break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING: setState(PeerConnectionState::Connecting); break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED: setState(PeerConnectionState::Connected); break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED: setState(PeerConnectionState::Disconnected); break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED: setState(PeerConnectionState::Failed); break;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED: setState(PeerConnectionState::Closed); break;
    }
}

// Two flags work together: negotiationChanged says that a change is not yet in any offer,
// negotiationQueued that a check is already waiting in the event loop. Adding two tracks and a
// channel in a row calls this up to three times but queues one check.
void PeerConnectionPrivate::needNegotiation()
{
    negotiationChanged = true;
    announceNegotiationLater();
}

void PeerConnectionPrivate::announceNegotiationLater()
{
    if (negotiationQueued || !negotiationChanged)
        return;
    negotiationQueued = true;
    // From the event loop, so a caller that adds several things at once gets one signal.
    QMetaObject::invokeMethod(
        q,
        [this] {
            negotiationQueued = false;
            // An offer created in the meantime may have cleared the flag, and then there is
            // nothing to announce.
            if (closed || !negotiationChanged)
                return;
            GstWebRTCSignalingState signaling = GST_WEBRTC_SIGNALING_STATE_STABLE;
            g_object_get(webrtc, "signaling-state", &signaling, nullptr);
            // If an exchange is under way, the flag stays set and setDescription queues the check
            // again after the next description.
            if (signaling == GST_WEBRTC_SIGNALING_STATE_STABLE)
                Q_EMIT q->negotiationNeeded();
        },
        Qt::QueuedConnection);
}

// Marks the connection failed, which closes its channels; the pipeline itself stays until close().
void PeerConnectionPrivate::onPipelineError(const QString &message)
{
    if (closed)
        return;
    qWarning("webrtc: %s", qPrintable(message));
    setState(PeerConnectionState::Failed);
}

void PeerConnectionPrivate::setState(PeerConnectionState s)
{
    // Closed is final: later notifications cannot bring the connection back.
    if (state == s || state == PeerConnectionState::Closed)
        return;
    state = s;
    // A handler that runs while the channels close may delete the connection, so q is used
    // afterwards only if it still exists.
    QPointer<PeerConnection> self(q);
    // A failed or ended connection carries no data: its channels say so.
    if (s == PeerConnectionState::Failed || s == PeerConnectionState::Closed)
        closeChannels();
    if (self)
        Q_EMIT q->connectionStateChanged(s);
}

PeerConnectionState PeerConnection::connectionState() const
{
    return d->state;
}

// Safe to call repeatedly; only the first call acts. State is set directly and not through
// setState, so the caller gets no connectionStateChanged.
void PeerConnection::close()
{
    if (d->closed)
        return;
    d->closed = true;
    // Must be read before the state is overwritten. It is false if the state was already Closed,
    // and no close_notify is sent then.
    const bool wasConnected = d->dtlsWasConnected && d->state != PeerConnectionState::Closed;
    d->state = PeerConnectionState::Closed;
    d->ctx->post->detach();
    d->livenessTimer->stop();
    d->liveness.reset();
    d->unwatchTransports();
    for (const auto &branch : d->sendBranches)
        branch->detach();
    for (const auto &source : d->remoteSources)
        source->stop();
    // Closing each open channel resets its SCTP stream, which the other peer
    // sees at once as the channel closing; the pipeline lingers briefly so
    // the resets go out, then the DTLS close_notify tells the peer that the
    // whole connection ended, before the transport stops.
    bool lingering = false;
    for (const auto &channel : std::as_const(d->channels)) {
        // The wrapper may already have been deleted.
        if (!channel)
            continue;
        DataChannelPrivate &p = channelPrivate(*channel);
        if (p.channel && p.state == DataChannelState::Open) {
            gst_webrtc_data_channel_close(p.channel);
            lingering = true;
        }
        p.release();
    }
    for (const auto &pending : d->pendings)
        if (!pending->done)
            PendingStateBase::rejectLater(pending, QStringLiteral("closed"));
    d->pendings.clear();
    // The pipeline owns webrtcbin, so the borrowed pointer is cleared as the pipeline is handed
    // over. With at least one open channel the teardown gets a delay of 100, otherwise 0.
    d->webrtc = nullptr;
    teardownPipelineLater(std::exchange(d->pipeline, nullptr), lingering ? 100 : 0,
                          wasConnected ? sendDtlsCloseNotify : std::function<void(GstElement *)>());
}

} // namespace webrtc
