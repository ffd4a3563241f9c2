// Remote-control sessions over the whole path (the session, the family
// socket, the double's live-session player, a ChildPeer over loopback
// webrtcbin), each beside a baseline of the same run:
// - picture latency from the child's capture to the parent's renderer (one
//   process, one clock; each picture is recognised by the test ball's
//   position), median and p99, against a bare webrtcbin pair;
// - start to the first picture against the media layer's own offer to its
//   first frame;
// - input round trip (ChildPeer echoing on "input") against a raw 100-byte
//   channel round trip.
#include "bench/bench_runs.h"
#include "bench/bench_media_engines.h"
#include "bench/bench_support.h"
#include "app/live/remote_control_session.h"
#include "bench/live/ball_position.h"
#include "bench/live/bare_video_pair.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/media_stream_track.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/track_source_p.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <gst/video/video.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace webrtc;
using Clock = std::chrono::steady_clock;

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

MediaEngine &engine()
{
    return parentEngine();
}

using benchsupport::waitUntil;

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}

// The family double with the live-session player and a connected session.
struct Whole {
    Whole() : player(*fixture.service, childEngine())
    {
        session = fixture.makeSession(1.0);
        ok = fixture.isValid() && fixture.connectSession(*session);
        if (ok)
            device = session->store().state().device(kPc);
        ok = ok && device;
        player.setIce(QJsonArray{});
    }
    ~Whole()
    {
        if (session)
            session->close();
    }
    // A started session; connected with its first picture unless `ms` ran out.
    std::unique_ptr<RemoteControlSession> connect(int ms = 15000)
    {
        auto remote = std::make_unique<RemoteControlSession>(*session, engine(), *device);
        remote->start();
        (void)waitUntil([&] { return remote->phase() == RcPhase::connected && remote->renderer()->hasFirstFrame(); }, ms);
        return remote;
    }
    RealtimeFixture fixture;
    LiveSessionPlayer player;
    std::unique_ptr<SignedInSession> session;
    const ChildDevice *device = nullptr;
    bool ok = false;
};

// One for the whole run (a second TLS fixture in the process is refused),
// left to the process's end.
Whole &whole()
{
    static Whole *w = new Whole;
    return *w;
}

// The media layer's own pair: a parent connection and a ChildPeer.
struct Pair {
    explicit Pair(peer::Behaviour b = peer::Behaviour::Record)
        : parent(engine().createPeerConnection()), child(childEngine()), signalling(*parent, child)
    {
        child.setBehaviour(b);
    }
    std::unique_ptr<PeerConnection> parent;
    peer::ChildPeer child;
    peer::LoopbackSignalling signalling;
};

// Offer → first decoded picture of the layer's own pair.
double layerOfferToFrameMs()
{
    Pair pair;
    pair.child.setSendVideo(true);
    pair.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    VideoRenderer renderer;
    QObject::connect(pair.parent.get(), &PeerConnection::track, &renderer, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
    QElapsedTimer clock;
    clock.start();
    tlmtest::runTask(pair.signalling.offer());
    (void)waitUntil([&] { return renderer.hasFirstFrame(); }, 10000);
    const double ms = renderer.hasFirstFrame() ? clock.nsecsElapsed() / 1e6 : -1;
    pair.parent->close();
    pair.child.close();
    return ms;
}

// The session's own timing lines ("rc-time <platform> <event> <n>ms"): the
// milliseconds of the last "ready" and "firstFrame".
double g_readyMs = -1;
double g_firstFrameMs = -1;

void readTimingLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (!message.startsWith(QLatin1String("rc-time ")))
        return;
    const QString event = message.section(QLatin1Char(' '), 2, 2);
    const double ms = message.section(QLatin1Char(' '), 3, 3).chopped(2).toDouble();
    if (event == QLatin1String("ready"))
        g_readyMs = ms;
    else if (event == QLatin1String("firstFrame"))
        g_firstFrameMs = ms;
}

void BM_StartToFirstPicture(benchmark::State &state)
{
    Whole &whole = ::whole();
    if (!whole.ok) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    layerOfferToFrameMs(); // the first offer of the process makes the DTLS certificate
    const QtMessageHandler previous = qInstallMessageHandler(readTimingLine);
    for (auto _ : state) {
        std::vector<double> layer, started, fromReady;
        for (int i = 0; i < 5; ++i) {
            layer.push_back(layerOfferToFrameMs());
            QElapsedTimer clock;
            clock.start();
            auto remote = whole.connect();
            started.push_back(remote->renderer()->hasFirstFrame() ? clock.nsecsElapsed() / 1e6 : -1);
            fromReady.push_back(g_firstFrameMs - g_readyMs);
            remote->dispose();
            runFor(300);
        }
        const double base = quantile(layer, 0.5), ms = quantile(started, 0.5);
        state.counters["layer_offer_to_frame_ms"] = base;
        state.counters["start_to_first_picture_ms"] = ms;
        state.counters["ratio_to_layer"] = base > 0 && ms > 0 ? ms / base : -1;
        // From the child's "ready" on: without the double's scripted set-up wait.
        const double ready = quantile(fromReady, 0.5);
        state.counters["ready_to_first_picture_ms"] = ready;
        state.counters["ratio_from_ready_to_layer"] = base > 0 && ready > 0 ? ready / base : -1;
    }
    qInstallMessageHandler(previous);
}

// Latencies of the pictures rendered over `seconds` after two seconds.
std::vector<double> wholePathLatencies(Whole &whole, int seconds)
{
    auto remote = whole.connect();
    peer::ChildPeer *child = whole.player.lastChild();
    if (!remote->renderer()->hasFirstFrame() || !child || !child->sentVideo())
        return {};
    auto log = std::make_shared<CaptureLog>();
    std::shared_ptr<TrackSource> source = child->sentVideo()->videoTracks().first()->source();
    const int sink = source->addSink([log](GstSample *sample) {
        const Clock::time_point now = Clock::now();
        GstVideoInfo info;
        GstVideoFrame frame;
        if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
            || !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
            return;
        const auto position = ballPosition(static_cast<const std::uint8_t *>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                                           GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                                           GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), 1);
        gst_video_frame_unmap(&frame);
        if (position)
            log->add(*position, now);
    });
    std::vector<double> latencies;
    const Clock::time_point from = Clock::now() + std::chrono::seconds(2);
    VideoRenderer *renderer = remote->renderer();
    QObject::connect(renderer, &VideoRenderer::frameChanged, renderer, [&] {
        const Clock::time_point now = Clock::now();
        const QImage image = renderer->frame();
        if (image.isNull() || now < from)
            return;
        // RGB32: the green byte of each pixel.
        const auto position = ballPosition(image.constBits() + 1, image.width(), image.height(), int(image.bytesPerLine()), 4);
        if (!position)
            return;
        if (const auto latency = log->latencyOf(*position, now))
            latencies.push_back(*latency);
    });
    runFor((2 + seconds) * 1000);
    source->removeSink(sink);
    QObject::disconnect(renderer, &VideoRenderer::frameChanged, renderer, nullptr);
    remote->dispose();
    runFor(300);
    return latencies;
}

void BM_PictureLatency(benchmark::State &state)
{
    Whole &whole = ::whole();
    if (!whole.ok) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    for (auto _ : state) {
        const std::vector<double> bare = bareWebrtcbinVideoLatencies(8);
        const std::vector<double> app = wholePathLatencies(whole, 8);
        const double bareMedian = quantile(bare, 0.5), appMedian = quantile(app, 0.5);
        state.counters["bare_median_ms"] = bareMedian;
        state.counters["bare_p99_ms"] = quantile(bare, 0.99);
        state.counters["bare_pictures"] = double(bare.size());
        state.counters["session_median_ms"] = appMedian;
        state.counters["session_p99_ms"] = quantile(app, 0.99);
        state.counters["session_pictures"] = double(app.size());
        state.counters["ratio_median_to_bare"] = bareMedian > 0 && appMedian > 0 ? appMedian / bareMedian : -1;
    }
}

// Round trips of `message` from `send` to its echo on `channel`, after 20 to warm up.
std::vector<double> roundTrips(DataChannel *channel, const std::function<void()> &send, int count)
{
    std::vector<double> rtts;
    QElapsedTimer clock;
    QEventLoop loop;
    QObject::connect(channel, &DataChannel::textMessage, &loop, [&](const QString &) {
        rtts.push_back(clock.nsecsElapsed() / 1e6);
        if (int(rtts.size()) == count + 20) {
            loop.quit();
            return;
        }
        clock.start();
        send();
    });
    clock.start();
    send();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(channel, &DataChannel::textMessage, &loop, nullptr);
    rtts.erase(rtts.begin(), rtts.begin() + std::min<size_t>(20, rtts.size()));
    return rtts;
}

void BM_InputRoundTrip(benchmark::State &state)
{
    Whole &whole = ::whole();
    if (!whole.ok) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    for (auto _ : state) {
        // Raw: 100 bytes on a channel of the layer's own pair.
        std::vector<double> raw;
        {
            Pair pair(peer::Behaviour::Echo);
            DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("ctl"));
            tlmtest::runTask(pair.signalling.offer());
            (void)waitUntil([&] { return channel->state() == DataChannelState::Open; }, 10000);
            const QString message(100, QLatin1Char('m'));
            raw = roundTrips(channel, [&] { channel->sendText(message); }, 1000);
            pair.parent->close();
            pair.child.close();
        }
        // The session's key events, echoed by the child on "input".
        std::vector<double> input;
        {
            auto remote = whole.connect();
            peer::ChildPeer *child = whole.player.lastChild();
            DataChannel *channel = remote->channel(QStringLiteral("input"));
            if (child && channel && waitUntil([&] { return channel->state() == DataChannelState::Open; }, 5000)) {
                child->setBehaviour(peer::Behaviour::Echo);
                const KeyInput key{QStringLiteral("a"), {QStringLiteral("ctrl")}};
                input = roundTrips(channel, [&] { remote->sendRemoteInput(key); }, 1000);
            }
            remote->dispose();
            runFor(300);
        }
        const double rawMedian = quantile(raw, 0.5), inputMedian = quantile(input, 0.5);
        state.counters["raw_100_byte_median_ms"] = rawMedian;
        state.counters["raw_100_byte_p99_ms"] = quantile(raw, 0.99);
        state.counters["input_median_ms"] = inputMedian;
        state.counters["input_p99_ms"] = quantile(input, 0.99);
        state.counters["input_samples"] = double(input.size());
        state.counters["ratio_median_to_raw"] = rawMedian > 0 && inputMedian > 0 ? inputMedian / rawMedian : -1;
    }
}

} // namespace

BENCHMARK(BM_StartToFirstPicture)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureLatency)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputRoundTrip)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv);
}
