// GStreamer side of a peer connection: signal handlers (which only post to
// the UI thread), the receive branches built when the other peer's media
// arrives, and the encoder chains of senders.
#include "platform/webrtc/data_channel_p.h"
#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/live_objects_p.h"
#include "platform/webrtc/peer_connection_p.h"
#include "platform/webrtc/send_branch_p.h"
#include "platform/webrtc/track_source_p.h"

#include <gst/app/gstappsink.h>

#include <QRandomGenerator>
#include <QUuid>
#include <atomic>

namespace webrtc {

namespace {

using CtxPtr = std::shared_ptr<GstContext>;

template<typename T>
void deleteBox(gpointer data, GClosure *)
{
    delete static_cast<T *>(data);
}

// Connects `callback` with its own heap copy of `data`, freed with the handler.
template<typename T>
void connectWith(gpointer instance, const char *signal, GCallback callback, const T &data)
{
    g_signal_connect_data(instance, signal, callback, new T(data), deleteBox<T>, GConnectFlags(0));
}

struct ChannelData {
    CtxPtr ctx;
    std::shared_ptr<ChannelBridge> bridge;
};

template<typename Fn>
void postToChannel(gpointer data, Fn fn)
{
    auto *c = static_cast<ChannelData *>(data);
    c->ctx->post->post([bridge = c->bridge, fn = std::move(fn)] {
        if (DataChannel *w = bridge->wrapper)
            fn(w);
    });
}

void onChannelOpen(GstWebRTCDataChannel *, gpointer data)
{
    postToChannel(data, [](DataChannel *w) { channelPrivate(*w).setState(DataChannelState::Open); });
}

void onChannelClose(GstWebRTCDataChannel *, gpointer data)
{
    postToChannel(data, [](DataChannel *w) { channelPrivate(*w).setState(DataChannelState::Closed); });
}

void onChannelReadyState(GObject *object, GParamSpec *, gpointer data)
{
    GstWebRTCDataChannelState state = GST_WEBRTC_DATA_CHANNEL_STATE_CONNECTING;
    g_object_get(object, "ready-state", &state, nullptr);
    if (state == GST_WEBRTC_DATA_CHANNEL_STATE_CLOSING)
        postToChannel(data, [](DataChannel *w) { channelPrivate(*w).onClosing(); });
}

void onChannelError(GstWebRTCDataChannel *, GError *error, gpointer data)
{
    const QString message = error ? QString::fromUtf8(error->message) : QString();
    postToChannel(data, [message](DataChannel *w) { Q_EMIT w->errorOccurred(message); });
}

void onChannelString(GstWebRTCDataChannel *, gchar *text, gpointer data)
{
    const QString message = QString::fromUtf8(text ? text : "");
    postToChannel(data, [message](DataChannel *w) { Q_EMIT w->textMessage(message); });
}

void onChannelData(GstWebRTCDataChannel *, GBytes *bytes, gpointer data)
{
    gsize size = 0;
    const auto *raw = bytes ? static_cast<const char *>(g_bytes_get_data(bytes, &size)) : nullptr;
    const QByteArray message(raw, qsizetype(size));
    postToChannel(data, [message](DataChannel *w) { Q_EMIT w->binaryMessage(message); });
}

void onChannelLow(GstWebRTCDataChannel *, gpointer data)
{
    postToChannel(data, [](DataChannel *w) { Q_EMIT w->bufferedAmountLow(); });
}

const CtxPtr &ctxOf(gpointer data)
{
    return *static_cast<CtxPtr *>(data);
}

void onIceCandidate(GstElement *, guint mline, gchar *candidate, gpointer data)
{
    const CtxPtr &ctx = ctxOf(data);
    const QString text = QString::fromUtf8(candidate ? candidate : "");
    ctx->post->post([d = ctx->d, mline, text] { d->onIceCandidate(mline, text); });
}

void onStateNotify(GObject *, GParamSpec *, gpointer data)
{
    const CtxPtr &ctx = ctxOf(data);
    ctx->post->post([d = ctx->d] { d->onStateNotify(); });
}

void onIncomingChannel(GstElement *, GstWebRTCDataChannel *channel, gpointer data)
{
    const CtxPtr &ctx = ctxOf(data);
    auto bridge = std::make_shared<ChannelBridge>();
    // Wired here, on the thread that announced it, so no early message is lost.
    wireDataChannel(ctx, channel, bridge);
    gst_object_ref(channel);
    ctx->post->post([d = ctx->d, channel, bridge] {
        d->onDataChannel(channel, bridge);
        gst_object_unref(channel);
    });
}

struct SinkData {
    std::shared_ptr<TrackSource> source;
    std::shared_ptr<ReceiveCounters> counters;
    guint ssrc;
};

GstFlowReturn onDecodedSample(GstAppSink *sink, gpointer data)
{
    auto *s = static_cast<SinkData *>(data);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    {
        std::lock_guard lock(s->counters->mutex);
        ++s->counters->bySsrc[s->ssrc].framesDecoded;
    }
    s->source->push(sample);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

std::atomic<int> g_branchSerial{0};

// Tests only: a buffer probe on the sink pad of the element of the branch
// named `element`, when there is one.
void probeBranchSink(GstElement *bin, const char *element, GstPadProbeCallback probe, gpointer data, GDestroyNotify destroy)
{
    GstElement *e = gst_bin_get_by_name(GST_BIN(bin), element);
    if (!e) {
        if (destroy)
            destroy(data);
        return;
    }
    GstPad *pad = gst_element_get_static_pad(e, "sink");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, probe, data, destroy);
    gst_object_unref(pad);
    gst_object_unref(e);
}

// Tests only: drops the first `count` buffers entering the branch's queue.
void loseFirstPackets(GstElement *bin, int count)
{
    probeBranchSink(
        bin, "in",
        [](GstPad *, GstPadProbeInfo *, gpointer left) -> GstPadProbeReturn {
            auto *remaining = static_cast<std::atomic<int> *>(left);
            if (remaining->fetch_sub(1) > 0)
                return GST_PAD_PROBE_DROP;
            return GST_PAD_PROBE_REMOVE;
        },
        new std::atomic<int>(count), [](gpointer p) { delete static_cast<std::atomic<int> *>(p); });
}

// Tests only: received audio is not played. The engine's first playback may
// be slow to start ("slowstart" waits before its first buffer).
QByteArray testPlayback(const GstContext &ctx)
{
    const bool first = ctx.playbackStarted && !ctx.playbackStarted->exchange(true);
    if (first && ctx.firstPlaybackStartMs > 0)
        return "fakesink name=slowstart sync=false";
    return "fakesink sync=false async=false";
}

void delayFirstBuffer(GstElement *bin, int ms)
{
    probeBranchSink(
        bin, "slowstart",
        [](GstPad *, GstPadProbeInfo *, gpointer us) -> GstPadProbeReturn {
            g_usleep(gulong(GPOINTER_TO_INT(us)));
            return GST_PAD_PROBE_REMOVE;
        },
        GINT_TO_POINTER(ms * 1000), nullptr);
}

void onPadAdded(GstElement *, GstPad *pad, gpointer data)
{
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    const CtxPtr &ctx = ctxOf(data);
    GstCaps *caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    const GstStructure *s = gst_caps_get_structure(caps, 0);
    const QString media = QString::fromUtf8(gst_structure_get_string(s, "media"));
    const QString encoding = QString::fromUtf8(gst_structure_get_string(s, "encoding-name")).toUpper();
    guint ssrc = 0;
    gst_structure_get_uint(s, "ssrc", &ssrc);
    gst_caps_unref(caps);

    const MediaKind kind = media == QLatin1String("audio") ? MediaKind::Audio : MediaKind::Video;
    const char *appsink = " ! videoconvert ! video/x-raw,format=I420 ! appsink name=sink sync=false max-buffers=2 drop=true";
    QByteArray description;
    // A stream joined after its key frame, or one that lost part of it, would
    // stay black until the sender's next periodic key frame: the depayloader
    // drops what cannot be decoded and asks the sender for a key frame (PLI).
    const char *keyframes = " request-keyframe=true wait-for-keyframe=true";
    if (kind == MediaKind::Video && encoding == QLatin1String("VP8"))
        description = QByteArray("queue name=in ! rtpvp8depay") + keyframes + " ! vp8dec" + appsink;
    else if (kind == MediaKind::Video && encoding == QLatin1String("H264"))
        description = QByteArray("queue name=in ! rtph264depay") + keyframes + " ! avdec_h264" + appsink;
    else if (kind == MediaKind::Video && encoding == QLatin1String("VP9"))
        description = QByteArray("queue name=in ! rtpvp9depay") + keyframes + " ! vp9dec" + appsink;
    else if (kind == MediaKind::Audio && encoding == QLatin1String("OPUS"))
        // Played in the echo canceller's format, so what every connection
        // plays mixes into its far end as it is.
        description = QByteArray("queue ! rtpopusdepay ! opusdec ! audioconvert ! audioresample ! ") + kEchoFormat
                      + " ! volume name=vol ! "
                      + (ctx->testMedia ? testPlayback(*ctx) : QByteArray("audioconvert ! audioresample ! autoaudiosink"));
    else
        description = "fakesink sync=false async=false";

    GError *error = nullptr;
    GstElement *bin = gst_parse_bin_from_description(description.constData(), TRUE, &error);
    if (!bin) {
        g_clear_error(&error);
        return;
    }
    const QByteArray name = (kind == MediaKind::Audio ? "recv_audio_" : "recv_video_")
                            + QByteArray::number(++g_branchSerial);
    gst_element_set_name(bin, name.constData());
    // The branch starts on its own: a sink still starting (a sound server
    // that takes its time, a picture waiting for its key frame) would
    // otherwise take the whole connection out of playing until it is
    // ready, and hold back every other stream of the connection with it.
    g_object_set(bin, "async-handling", TRUE, nullptr);
    auto source = std::make_shared<TrackSource>(kind, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                QStringLiteral("remote ") + kindName(kind));
    {
        std::lock_guard lock(ctx->counters->mutex);
        ctx->counters->bySsrc[ssrc].kind = kind;
    }
    if (GstElement *sink = gst_bin_get_by_name(GST_BIN(bin), "sink")) {
        GstAppSinkCallbacks callbacks{};
        callbacks.new_sample = onDecodedSample;
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, new SinkData{source, ctx->counters, ssrc},
                                   [](gpointer p) { delete static_cast<SinkData *>(p); });
        gst_object_unref(sink);
    }
    if (GstElement *volume = gst_bin_get_by_name(GST_BIN(bin), "vol")) {
        source->setMuteElement(volume);
        // What is played, muted or not, reaches the echo canceller of the
        // microphone this connection sends.
        GstPad *played = gst_element_get_static_pad(volume, "src");
        tapPlayback(played, ctx->echo);
        gst_object_unref(played);
        gst_object_unref(volume);
    }
    if (kind == MediaKind::Video && ctx->loseFirstVideoPackets > 0)
        loseFirstPackets(bin, ctx->loseFirstVideoPackets);
    if (kind == MediaKind::Audio)
        delayFirstBuffer(bin, ctx->firstPlaybackStartMs);
    gst_bin_add(GST_BIN(ctx->pipeline), bin);
    gst_element_sync_state_with_parent(bin);
    GstPad *sinkPad = gst_element_get_static_pad(bin, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);

    GstWebRTCRTPTransceiver *transceiver = nullptr;
    g_object_get(pad, "transceiver", &transceiver, nullptr);
    if (!transceiver)
        return;
    ctx->post->post([d = ctx->d, transceiver, source] {
        d->onRemoteTrack(transceiver, source);
        gst_object_unref(transceiver);
    });
}

// Asked by the RTP session only when webrtcbin knows no caps for a received
// payload type (it answers first): the type this side described, if any.
GstCaps *onRequestPtMap(GstElement *, guint, guint type, gpointer data)
{
    const QByteArray caps = ctxOf(data)->ownPayloads->capsFor(type);
    return caps.isEmpty() ? nullptr : gst_caps_from_string(caps.constData());
}

bool insideAudioPlayback(GstObject *object)
{
    for (GstObject *o = object; o; o = GST_OBJECT_PARENT(o))
        if (g_str_has_prefix(GST_OBJECT_NAME(o), "recv_audio_"))
            return true;
    return false;
}

GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError *error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const QString text = QString::fromUtf8(error ? error->message : "pipeline error");
        g_clear_error(&error);
        // No sound device is not a broken connection: the picture and data go on.
        if (insideAudioPlayback(GST_MESSAGE_SRC(message))) {
            qWarning("webrtc: audio playback: %s", qPrintable(text));
        } else {
            const CtxPtr &ctx = ctxOf(data);
            ctx->post->post([d = ctx->d, text] { d->onPipelineError(text); });
        }
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Every RTP session of the connection reports often enough for a browser's
// sender to adapt: receiver reports at least twice a second (the default
// lower bound is 5 s), and transport-wide congestion feedback, when that
// header extension was negotiated, every 50 ms.
void onElementAdded(GstBin *, GstBin *, GstElement *element, gpointer)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "rtpsession") != 0)
        return;
    g_object_set(element, "rtcp-min-interval", guint64(500 * GST_MSECOND), nullptr);
    GObject *session = nullptr;
    g_object_get(element, "internal-session", &session, nullptr);
    if (session) {
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(session), "twcc-feedback-interval"))
            g_object_set(session, "twcc-feedback-interval", guint64(50 * GST_MSECOND), nullptr);
        g_object_unref(session);
    }
}

} // namespace

void wireDataChannel(const CtxPtr &ctx, GstWebRTCDataChannel *channel, const std::shared_ptr<ChannelBridge> &bridge)
{
    const ChannelData data{ctx, bridge};
    connectWith(channel, "on-open", G_CALLBACK(onChannelOpen), data);
    connectWith(channel, "on-close", G_CALLBACK(onChannelClose), data);
    connectWith(channel, "on-error", G_CALLBACK(onChannelError), data);
    connectWith(channel, "notify::ready-state", G_CALLBACK(onChannelReadyState), data);
    connectWith(channel, "on-message-string", G_CALLBACK(onChannelString), data);
    connectWith(channel, "on-message-data", G_CALLBACK(onChannelData), data);
    connectWith(channel, "on-buffered-amount-low", G_CALLBACK(onChannelLow), data);
}

void connectStateNotify(const CtxPtr &ctx, gpointer transport)
{
    connectWith(transport, "notify::state", G_CALLBACK(+[](GObject *, GParamSpec *, gpointer data) {
                    const CtxPtr &ctx = ctxOf(data);
                    ctx->post->post([d = ctx->d] { d->onTransportState(); });
                }),
                ctx);
}

void connectWebrtcSignals(const CtxPtr &ctx, GstElement *webrtc)
{
    connectWith(webrtc, "on-ice-candidate", G_CALLBACK(onIceCandidate), ctx);
    connectWith(webrtc, "notify::connection-state", G_CALLBACK(onStateNotify), ctx);
    connectWith(webrtc, "on-data-channel", G_CALLBACK(onIncomingChannel), ctx);
    connectWith(webrtc, "pad-added", G_CALLBACK(onPadAdded), ctx);
    if (GstElement *rtpbin = findByFactory(webrtc, "rtpbin")) {
        connectWith(rtpbin, "request-pt-map", G_CALLBACK(onRequestPtMap), ctx);
        gst_object_unref(rtpbin);
    }
    GstBus *bus = gst_element_get_bus(ctx->pipeline);
    g_signal_connect(ctx->pipeline, "deep-element-added", G_CALLBACK(onElementAdded), nullptr);
    gst_bus_set_sync_handler(bus, onBusMessage, new CtxPtr(ctx), [](gpointer p) { delete static_cast<CtxPtr *>(p); });
    gst_object_unref(bus);
}

std::shared_ptr<SendBranch> addSendChain(GstElement *pipeline, GstElement *webrtc, MediaKind kind,
                                         GstWebRTCRTPTransceiver **transceiver, int keyframeIntervalFrames)
{
    const guint ssrc = QRandomGenerator::global()->bounded(1u, 0xffffffffu);
    // Pictures take their arrival time; audio comes stamped from its sample
    // count (SampleClock), and the encoder keeps its frames contiguous. A
    // stalled encoder drops old pictures at once but lets up to 200 ms of
    // audio wait, which it then encodes faster than real time.
    const QByteArray src = QByteArray("appsrc name=src is-live=true format=time leaky-type=downstream")
                           + (kind == MediaKind::Video ? " max-buffers=3 do-timestamp=true"
                                                       : " max-buffers=0 max-time=200000000 do-timestamp=false");
    const QByteArray description
        = kind == MediaKind::Video
              ? src
                    + " ! videoconvert ! queue max-size-buffers=1 leaky=downstream"
                      " ! vp8enc deadline=1 cpu-used=8 threads=2 end-usage=cbr target-bitrate=1500000"
                      " keyframe-max-dist=" + QByteArray::number(std::max(1, keyframeIntervalFrames))
                    + " lag-in-frames=0 error-resilient=partitions"
                      " ! rtpvp8pay name=pay pt=96 mtu=1200 picture-id-mode=15-bit"
              : src + " ! audioconvert ! audioresample ! opusenc perfect-timestamp=true ! rtpopuspay name=pay pt=111";
    GError *error = nullptr;
    GstElement *bin = gst_parse_bin_from_description(description.constData(), TRUE, &error);
    if (!bin) {
        g_clear_error(&error);
        return {};
    }
    if (GstElement *pay = gst_bin_get_by_name(GST_BIN(bin), "pay")) {
        g_object_set(pay, "ssrc", ssrc, nullptr);
        gst_object_unref(pay);
    }
    gst_bin_add(GST_BIN(pipeline), bin);
    GstPad *sinkPad = gst_element_request_pad_simple(webrtc, "sink_%u");
    GstPad *srcPad = gst_element_get_static_pad(bin, "src");
    gst_pad_link(srcPad, sinkPad);
    gst_object_unref(srcPad);
    g_object_get(sinkPad, "transceiver", transceiver, nullptr);
    gst_object_unref(sinkPad);
    GstCaps *caps = sendCodecCaps(kind, ssrc);
    g_object_set(*transceiver, "codec-preferences", caps, nullptr);
    gst_caps_unref(caps);
    gst_element_sync_state_with_parent(bin);
    GstElement *appsrc = gst_bin_get_by_name(GST_BIN(bin), "src");
    auto branch = std::make_shared<SendBranch>(kind, appsrc);
    gst_object_unref(appsrc);
    return branch;
}

} // namespace webrtc
