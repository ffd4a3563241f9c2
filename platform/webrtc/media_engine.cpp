/*
 * Opens microphones and cameras, or generated test media, as GStreamer pipelines described in
 * text, and creates the peer connections. getUserMedia opens its tracks one after another through
 * openTrack, which starts a pipeline and then waits on one pending result. The first captured
 * buffer resolves it; a bus error, a refused start or a three-second timer rejects it. Samples go
 * to the TrackSource directly on the streaming thread, while results are posted to the engine's
 * side through UiPost.
 */
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection_p.h"

#include "platform/on_demand/on_demand_libraries.h"
#include "platform/webrtc/echo_probe_p.h"
#include "platform/webrtc/live_objects_p.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/pending_p.h"
#include "platform/webrtc/track_source_p.h"
#include "platform/webrtc/ui_post_p.h"
#include "platform/webrtc/webrtc_error.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <QDir>
#include <QTimer>
#include <QCoreApplication>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <thread>

namespace webrtc {

namespace {

void initGstreamer()
{
    // Runs once per process, however many engines are made. The libraries have to be loaded before
    // gst_init, the first GStreamer call here.
    static std::once_flag once;
    std::call_once(once, [] {
        ondemand::load("GStreamer", ondemand::libraryList(TLM_GSTREAMER_LIBRARIES));
        gst_init(nullptr, nullptr);
        // The DTLS certificate is made once per process and shared by every
        // connection; making it now, off the UI thread, keeps it out of the
        // first offer's time. The application waits for it as it ends: a
        // process leaving while it runs would clean up the crypto library
        // under it.
        static auto *warmUp = new std::thread([] {
            if (GstElement *dtls = gst_element_factory_make("dtlsdec", nullptr))
                gst_object_unref(dtls);
        });
        // The thread is held by a pointer and not destroyed, because destroying a std::thread that
        // was not joined terminates the process.
        qAddPostRoutine([] {
            if (warmUp->joinable())
                warmUp->join();
        });
    });
}

// Owned by the appsink's callbacks and deleted with them. The source is held weakly because it
// adopts the pipeline that contains the appsink; a strong pointer could keep the two alive through
// each other.
struct CaptureData {
    std::weak_ptr<TrackSource> source;
    std::shared_ptr<UiPost> post;
    Pending<bool> started;
    std::atomic<bool> announced{false};
};

GstFlowReturn onCaptured(GstAppSink *sink, gpointer user)
{
    auto *data = static_cast<CaptureData *>(user);
    GstSample *sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    // The sample's reference is dropped below, so a source that keeps the sample needs its own.
    // Once the source is gone, samples are pulled and discarded.
    if (auto source = data->source.lock())
        source->push(sample);
    gst_sample_unref(sample);
    // exchange returns the old value, so only the first buffer reports the start; later ones skip
    // the post.
    if (!data->announced.exchange(true))
        data->post->post([started = data->started] { started.resolve(true); });
    return GST_FLOW_OK;
}

// Echo cancellation, noise suppression and gain control of the microphone,
// as asked for and when the voice-processing element is installed. The
// canceller reads what is played from the probe named `probe` (made
// beforehand); it estimates the delay from the sound itself, since the
// playback runs in other pipelines with times of their own. Without a probe
// the echo is left.
QByteArray voiceProcessing(const AudioConstraints &a, const QByteArray &probe)
{
    // With neither a probe nor another effect wanted, the chain gets no dsp at all. With noise
    // suppression alone the text is " ! webrtcdsp echo-cancel=false noise-suppression=true
    // gain-control=false ! audioconvert".
    const bool echo = a.echoCancellation && !probe.isEmpty();
    if (!echo && !a.noiseSuppression && !a.autoGainControl)
        return {};
    GstElementFactory *factory = gst_element_factory_find("webrtcdsp");
    if (!factory)
        return {};
    // Only the element's presence matters here; gst_parse_launch creates it later from the text.
    gst_object_unref(factory);
    const auto flag = [](bool on) { return on ? QByteArray("true") : QByteArray("false"); };
    QByteArray dsp = " ! webrtcdsp echo-cancel=" + flag(echo);
    if (echo)
        dsp += " probe=" + probe + " delay-agnostic=true";
    return dsp + " noise-suppression=" + flag(a.noiseSuppression) + " gain-control=" + flag(a.autoGainControl)
           + " ! audioconvert";
}

// The test microphone: its tones together, as a room with several voices.
QByteArray testTones(const std::vector<int> &tonesHz)
{
    const auto tone = [](int hz) {
        return "audiotestsrc is-live=true wave=sine freq=" + QByteArray::number(hz) + " volume=0.2 samplesperbuffer=480";
    };
    // No tone gives 440 Hz and one tone needs no mixer. With {440, 660} the 440 source feeds
    // "audiomixer name=tones", the 660 source links to "tones.", and the closing "tones." lets the
    // caller append " ! ..." to the mixer.
    if (tonesHz.size() <= 1)
        return tone(tonesHz.empty() ? 440 : tonesHz.front());
    QByteArray others;
    for (size_t i = 1; i < tonesHz.size(); ++i)
        others += " " + tone(tonesHz[i]) + " ! tones.";
    // The chain goes on from the mixer's output ("tones.").
    return tone(tonesHz.front()) + " ! audiomixer name=tones" + others + " tones.";
}

QByteArray captureDescription(MediaKind kind, const MediaConstraints &c, const MediaEngineOptions &options,
                              const QByteArray &echoProbe)
{
    const bool test = options.testMediaSources;
    // openTrack finds this element by the name "sink". Buffers pass as they arrive, without
    // waiting for the clock, and when two are queued the oldest is dropped, so a slow reader does
    // not hold up the capture.
    const QByteArray sink = " ! appsink name=sink sync=false max-buffers=2 drop=true";
    if (kind == MediaKind::Audio) {
        // The conversion comes before the dsp, so the microphone reaches it in the same format as
        // the probe.
        const QByteArray caps = QByteArray(" ! audioconvert ! audioresample ! ") + kEchoFormat;
        return (test ? testTones(options.testToneHz) : QByteArray("autoaudiosrc")) + caps
               + voiceProcessing(c.audioConstraints, echoProbe) + sink;
    }
    const VideoConstraints &v = c.videoConstraints;
    // A frame rate below 1 is raised to 1. The default constraints give
    // "width=640,height=480,framerate=20/1".
    const QByteArray caps = QByteArray(" ! video/x-raw,format=I420,width=") + QByteArray::number(v.width)
                            + ",height=" + QByteArray::number(v.height)
                            + ",framerate=" + QByteArray::number(std::max(1, v.frameRate)) + "/1";
    // The test source produces the wanted size and rate itself; a camera may offer others, so its
    // frames are scaled and their rate adapted.
    return (test ? QByteArray("videotestsrc is-live=true pattern=ball ! videoconvert")
                 : QByteArray("v4l2src ! videoconvert ! videoscale ! videorate"))
           + caps + sink;
}

} // namespace

MediaEngine::MediaEngine(MediaEngineOptions options, QObject *parent) : QObject(parent), m_options(options)
{
    initGstreamer();
}

MediaEngine::~MediaEngine()
{
    // Lets closing connections finish before the process may exit; bounded.
    waitForTeardowns(2000);
}

std::unique_ptr<PeerConnection> MediaEngine::createPeerConnection(const RtcConfiguration &configuration)
{
    std::unique_ptr<PeerConnection> pc(new PeerConnection(m_options, configuration));
    pc->d->ctx->playbackStarted = m_playbackStarted;
    return pc;
}

QCoro::Task<std::shared_ptr<MediaStream>> MediaEngine::getUserMedia(MediaConstraints constraints)
{
    // If the camera fails after the microphone was opened, the catch block disposes of the stream
    // with the tracks it already has before the error goes on. A request for neither kind ends as
    // "notFound".
    auto stream = std::make_shared<MediaStream>(QUuid::createUuid().toString(QUuid::WithoutBraces));
    try {
        if (constraints.audio)
            stream->addTrack(co_await openTrack(MediaKind::Audio, constraints));
        if (constraints.video)
            stream->addTrack(co_await openTrack(MediaKind::Video, constraints));
    } catch (...) {
        stream->dispose();
        throw;
    }
    if (stream->tracks().isEmpty())
        throw Error(QStringLiteral("notFound"), QStringLiteral("neither audio nor video asked for"));
    co_return stream;
}

QCoro::Task<std::shared_ptr<MediaStreamTrack>> MediaEngine::openTrack(MediaKind kind, MediaConstraints constraints)
{
    const bool test = m_options.testMediaSources;
    if (kind == MediaKind::Video && m_options.testNoCamera)
        throw Error(QStringLiteral("notFound"), QStringLiteral("no camera"));
    if (kind == MediaKind::Audio && m_options.testNoMicrophone)
        throw Error(QStringLiteral("notFound"), QStringLiteral("no microphone"));
    // Device nodes are listed only with QDir::System. The check comes before anything is built, so
    // there is nothing to undo; a missing microphone shows only when its pipeline fails.
    if (kind == MediaKind::Video && !test && QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
        throw Error(QStringLiteral("notFound"), QStringLiteral("no camera"));
    // The probe exists before the dsp starts: it is looked up by name then.
    std::shared_ptr<EchoFarEnd> farEnd = kind == MediaKind::Audio && constraints.audioConstraints.echoCancellation
                                             ? EchoFarEnd::make()
                                             : nullptr;
    const QByteArray description = captureDescription(kind, constraints, m_options, farEnd ? farEnd->probeName() : QByteArray());
    GError *error = nullptr;
    GstElement *pipeline = gst_parse_launch(description.constData(), &error);
    if (!pipeline) {
        const QString message = QString::fromUtf8(error ? error->message : "");
        g_clear_error(&error);
        throw Error(QStringLiteral("failed"), message);
    }
    // The parser can return a pipeline and still set an error for a recoverable problem, so the
    // error is freed on success too.
    g_clear_error(&error);
    trackLiveObject(pipeline);
    const QString label = test ? QStringLiteral("test ") + kindName(kind)
                               : (kind == MediaKind::Audio ? QStringLiteral("microphone") : QStringLiteral("camera"));
    auto source = std::make_shared<TrackSource>(kind, QUuid::createUuid().toString(QUuid::WithoutBraces), label);
    // From here on the source answers for the pipeline, which is why the failure path below only
    // stops the source.
    source->adoptCapture(pipeline);
    source->setEchoFarEnd(std::move(farEnd));

    auto post = std::make_shared<UiPost>(this);
    Pending<bool> started;
    GstElement *sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    auto *data = new CaptureData{source, post, started};
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onCaptured;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, data, [](gpointer p) { delete static_cast<CaptureData *>(p); });
    gst_object_unref(sink);
    GstBus *bus = gst_element_get_bus(pipeline);
    // Runs on whichever thread posts the message, so the error text is copied and the rejection
    // posted. Returning GST_BUS_DROP leaves the message to the handler, hence the unref, and keeps
    // messages from piling up on a bus that is not read.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus *, GstMessage *message, gpointer user) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                auto *d = static_cast<std::pair<std::shared_ptr<UiPost>, Pending<bool>> *>(user);
                GError *err = nullptr;
                gst_message_parse_error(message, &err, nullptr);
                const QString text = QString::fromUtf8(err ? err->message : "capture error");
                g_clear_error(&err);
                d->first->post([started = d->second, text] { started.reject(QStringLiteral("failed"), text); });
            }
            gst_message_unref(message);
            return GST_BUS_DROP;
        },
        new std::pair<std::shared_ptr<UiPost>, Pending<bool>>(post, started),
        [](gpointer p) { delete static_cast<std::pair<std::shared_ptr<UiPost>, Pending<bool>> *>(p); });
    gst_object_unref(bus);

    // The timer is not cancelled when capture starts, so Pending has to ignore a rejection that
    // comes after it was settled. With `this` as context it does not fire once the engine is
    // destroyed.
    QTimer::singleShot(3000, this, [started] { started.reject(QStringLiteral("failed"), QStringLiteral("no media from the device")); });
    // Only an outright failure rejects here; a device that is still starting is waited for below.
    // Both end in the same catch block, which stops the source.
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        started.reject(QStringLiteral("failed"), QStringLiteral("device did not start"));
    try {
        co_await started;
    } catch (...) {
        post->detach();
        source->stop();
        throw;
    }
    co_return std::make_shared<MediaStreamTrack>(source);
}

QCoro::Task<bool> MediaEngine::switchCamera(std::shared_ptr<MediaStreamTrack> track)
{
    if (!track || track->kind() != MediaKind::Video)
        throw Error(QStringLiteral("invalidTrack"));
    throw Error(QStringLiteral("unsupported"), QStringLiteral("no front/back camera pair on this platform"));
    // Not reached, but it makes the function a coroutine, so the errors above travel through the
    // returned task instead of being thrown at the call.
    co_return false;
}

void MediaEngine::setSpeakerphoneOn(bool)
{
    // Not a coroutine: the error is thrown straight at the caller.
    throw Error(QStringLiteral("unsupported"), QStringLiteral("no loudspeaker routing on this platform"));
}

int MediaEngine::liveObjectCount()
{
    // The qualifier picks the free function; without it the member would call itself.
    return webrtc::liveObjectCount();
}

} // namespace webrtc
