// Media-layer measurements, each printed beside a baseline taken in the
// same run: data-channel throughput against a bare webrtcbin pair and a TCP
// loopback copy, message round trip, first decoded picture, second offer;
// against headless Chromium as the child: bulk data both ways, the
// browser's video bitrate to this layer against browser to browser, the
// audio the browser conceals of this layer's tone against browser to
// browser, and how long a killed browser takes to be noticed.
#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include "bench/webrtc/bare_webrtcbin_pair.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/support/browser/browser_peer.h"
#include "tests/support/peer/bulk_sender.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/peer/remote_child.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>

using namespace webrtc;

namespace {

constexpr qint64 kTotal = 64ll * 1024 * 1024;
constexpr quint64 kHighMark = 16ull * 1024 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

MediaEngine &engine()
{
    static MediaEngine e(peer::testEngineOptions());
    return e;
}

// Spins the event loop until `done` holds or `ms` passed.
template<typename Pred>
bool spinUntil(Pred done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct Pair {
    explicit Pair(peer::Behaviour b = peer::Behaviour::Record)
        : parent(engine().createPeerConnection()), child(engine()), signalling(*parent, child)
    {
        child.setBehaviour(b);
        child.setHashing(false);
    }
    std::unique_ptr<PeerConnection> parent;
    peer::ChildPeer child;
    peer::LoopbackSignalling signalling;
};

double layerTransfer()
{
    Pair pair;
    DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("files"));
    tlmtest::runTask(pair.signalling.offer());
    if (!spinUntil([&] { return channel->state() == DataChannelState::Open; }, 10000))
        return -1;
    peer::BulkSender sender(channel, kTotal, 64 * 1024, kHighMark);
    sender.setHashing(false);
    QElapsedTimer clock;
    clock.start();
    sender.start();
    if (!spinUntil([&] { return pair.child.bytesReceived(QStringLiteral("files")) >= kTotal; }, 60000))
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

double offerMs();
double g_firstOfferMs = -1;

void BM_DataChannelThroughput(benchmark::State &state)
{
    // The first offer of the process: the baseline of BM_SecondOffer.
    g_firstOfferMs = offerMs();
    for (auto _ : state) {
        const double layer = layerTransfer();
        const double bare = bareWebrtcbinTransfer(kTotal, kHighMark);
        const double tcp = tcpLoopbackTransfer(kTotal);
        const double layerRate = layer > 0 ? kTotal / kMiB / layer : 0;
        const double bareRate = bare > 0 ? kTotal / kMiB / bare : 0;
        const double tcpRate = tcp > 0 ? kTotal / kMiB / tcp : 0;
        state.counters["layer_MiB_s"] = layerRate;
        state.counters["bare_webrtcbin_MiB_s"] = bareRate;
        state.counters["tcp_loopback_MiB_s"] = tcpRate;
        state.counters["ratio_to_bare"] = bareRate > 0 ? layerRate / bareRate : 0;
        state.counters["ratio_to_tcp"] = tcpRate > 0 ? layerRate / tcpRate : 0;
    }
}

void BM_MessageRoundTrip(benchmark::State &state)
{
    for (auto _ : state) {
        Pair pair(peer::Behaviour::Echo);
        DataChannel *channel = pair.parent->createDataChannel(QStringLiteral("ctl"));
        tlmtest::runTask(pair.signalling.offer());
        spinUntil([&] { return channel->state() == DataChannelState::Open; }, 10000);
        const QString message(100, QLatin1Char('m'));
        std::vector<double> rtts;
        QElapsedTimer clock;
        QEventLoop loop;
        QObject::connect(channel, &DataChannel::textMessage, &loop, [&](const QString &) {
            rtts.push_back(clock.nsecsElapsed() / 1e6);
            if (rtts.size() == 1000) {
                loop.quit();
                return;
            }
            clock.start();
            channel->sendText(message);
        });
        // The first 20 warm the path; the rest are measured.
        clock.start();
        channel->sendText(message);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        rtts.erase(rtts.begin(), rtts.begin() + std::min<size_t>(20, rtts.size()));
        std::sort(rtts.begin(), rtts.end());
        const auto at = [&](double q) { return rtts.empty() ? 0.0 : rtts[size_t(q * double(rtts.size() - 1))]; };
        state.counters["median_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["samples"] = double(rtts.size());
    }
}

void BM_FirstOfferToFirstFrame(benchmark::State &state)
{
    for (auto _ : state) {
        Pair pair;
        pair.child.setSendVideo(true);
        pair.parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
        VideoRenderer renderer;
        QObject::connect(pair.parent.get(), &PeerConnection::track, &renderer,
                         [&](const TrackEvent &e) { renderer.setTrack(e.track); });
        QElapsedTimer clock;
        clock.start();
        tlmtest::runTask(pair.signalling.offer());
        spinUntil([&] { return renderer.hasFirstFrame(); }, 10000);
        state.counters["offer_to_first_frame_ms"] = renderer.hasFirstFrame() ? clock.nsecsElapsed() / 1e6 : -1;
    }
}

double offerMs()
{
    auto pc = engine().createPeerConnection();
    pc->createDataChannel(QStringLiteral("ctl"));
    QElapsedTimer clock;
    clock.start();
    tlmtest::runTask(pc->createOffer());
    return clock.nsecsElapsed() / 1e6;
}

void BM_SecondOffer(benchmark::State &state)
{
    for (auto _ : state) {
        // Earlier benchmarks of this run already made offers in this process.
        const double second = offerMs();
        const double third = offerMs();
        state.counters["second_offer_ms"] = second;
        state.counters["next_offer_ms"] = third;
        state.counters["first_offer_ms"] = g_firstOfferMs;
        state.counters["ratio_to_first"] = g_firstOfferMs > 0 ? second / g_firstOfferMs : 0;
    }
}

// A parent connection of this layer and headless Chromium as the child.
struct BrowserSession {
    BrowserSession() : parent(engine().createPeerConnection()), remote(*parent) { }
    std::unique_ptr<PeerConnection> parent;
    peer::RemoteChild remote;
    browser::BrowserPeer browser;
    DataChannel *ctl = nullptr;

    // Empty when connected with an open "ctl" channel; otherwise why not.
    QString connect(bool receiveVideo = false)
    {
        if (receiveVideo) {
            remote.send({{QStringLiteral("op"), QStringLiteral("video")}, {QStringLiteral("send"), true}});
            parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
        }
        if (!browser.start(remote.relayUrl()) || !spinUntil([&] { return remote.childConnected(); }, 20000))
            return QStringLiteral("Chromium cannot start: ") + browser.failure();
        ctl = parent->createDataChannel(QStringLiteral("ctl"));
        tlmtest::runTask(remote.offer());
        if (!spinUntil([&] { return ctl->state() == DataChannelState::Open; }, 10000))
            return QStringLiteral("no connection to the browser");
        return {};
    }

    // The reply to `message` whose op is `reply`.
    QJsonObject ask(const QJsonObject &message, const QString &reply, int ms)
    {
        remote.forget(reply);
        remote.send(message);
        spinUntil([&] { return !remote.last(reply).isEmpty(); }, ms);
        return remote.last(reply);
    }
};

constexpr quint64 kBrowserHighMark = 8ull * 1024 * 1024; // the page's mark too

void BM_BrowserBulkBothWays(benchmark::State &state)
{
    for (auto _ : state) {
        BrowserSession s;
        if (const QString why = s.connect(); !why.isEmpty()) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        // Parent to browser: done when the page has counted every byte.
        peer::BulkSender sender(s.ctl, kTotal, 64 * 1024, kBrowserHighMark);
        sender.setHashing(false);
        QElapsedTimer clock;
        clock.start();
        sender.start();
        const QJsonObject report{{QStringLiteral("op"), QStringLiteral("report")}, {QStringLiteral("label"), QStringLiteral("ctl")}};
        spinUntil([&] { return qint64(s.ask(report, QStringLiteral("received"), 1000).value(QStringLiteral("bytes")).toDouble()) >= kTotal; }, 60000);
        const double down = clock.nsecsElapsed() / 1e9;

        // Browser to parent.
        qint64 got = 0;
        QObject::connect(s.ctl, &DataChannel::binaryMessage, s.ctl, [&](const QByteArray &b) { got += b.size(); });
        clock.start();
        s.remote.send({{QStringLiteral("op"), QStringLiteral("bulk")}, {QStringLiteral("label"), QStringLiteral("ctl")}, {QStringLiteral("bytes"), double(kTotal)}});
        spinUntil([&] { return got >= kTotal; }, 60000);
        const double up = got >= kTotal ? clock.nsecsElapsed() / 1e9 : -1;

        const double bareDown = bareWebrtcbinTransfer(kTotal, kBrowserHighMark, false);
        const double bareUp = bareWebrtcbinTransfer(kTotal, kBrowserHighMark, true);
        const auto rate = [](double seconds) { return seconds > 0 ? kTotal / kMiB / seconds : 0.0; };
        state.counters["parent_to_browser_MiB_s"] = rate(down);
        state.counters["browser_to_parent_MiB_s"] = rate(up);
        state.counters["up_to_down_ratio"] = rate(down) > 0 ? rate(up) / rate(down) : 0;
        state.counters["bare_offerer_to_answerer_MiB_s"] = rate(bareDown);
        state.counters["bare_answerer_to_offerer_MiB_s"] = rate(bareUp);
        state.counters["bare_up_to_down_ratio"] = rate(bareDown) > 0 ? rate(bareUp) / rate(bareDown) : 0;
        const QJsonObject done = s.remote.last(QStringLiteral("bulkDone"));
        state.counters["browser_send_buffer_full"] = done.value(QStringLiteral("sendBufferFull")).toDouble();
    }
}

// Bits per second the browser sent over the 2 s after `seconds` s of video.
double browserBitrate(BrowserSession &s, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    spinUntil([] { return false; }, seconds * 1000);
    const QJsonObject stats{{QStringLiteral("op"), QStringLiteral("stats")}};
    const QJsonObject first = s.ask(stats, QStringLiteral("stats"), 2000);
    spinUntil([] { return false; }, 2000);
    const QJsonObject second = s.ask(stats, QStringLiteral("stats"), 2000);
    const double bytes = second.value(QStringLiteral("bytesSent")).toDouble() - first.value(QStringLiteral("bytesSent")).toDouble();
    const double ms = second.value(QStringLiteral("timestamp")).toDouble() - first.value(QStringLiteral("timestamp")).toDouble();
    return ms > 0 ? bytes * 8 / (ms / 1000) : 0;
}

void BM_BrowserVideoBitrate(benchmark::State &state)
{
    for (auto _ : state) {
        BrowserSession s;
        VideoRenderer renderer;
        QObject::connect(s.parent.get(), &PeerConnection::track, &renderer, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
        if (const QString why = s.connect(true); !why.isEmpty()) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        const double toLayer = browserBitrate(s, 10);
        const QJsonObject baseline = s.ask({{QStringLiteral("op"), QStringLiteral("browserToBrowser")}, {QStringLiteral("seconds"), 10}},
                                           QStringLiteral("browserToBrowser"), 20000);
        const double browserToBrowser = baseline.value(QStringLiteral("bitrate")).toDouble();
        state.counters["browser_to_layer_kbit_s"] = toLayer / 1000;
        state.counters["browser_to_browser_kbit_s"] = browserToBrowser / 1000;
        state.counters["ratio_to_browser_to_browser"] = browserToBrowser > 0 ? toLayer / browserToBrowser : 0;
        state.counters["frame_width"] = renderer.videoSize().width();
    }
}

// The share of what the browser played that it concealed, of the layer's
// test tone against a tone from another connection of the same page
// (browser to browser), over the same time in one run.
void BM_BrowserAudioConcealment(benchmark::State &state)
{
    const int seconds = benchsupport::shortRun() ? 2 : 10;
    for (auto _ : state) {
        auto mic = tlmtest::runTask(engine().getUserMedia(MediaConstraints{}));
        {
            BrowserSession s;
            s.parent->addTransceiver(MediaKind::Audio, {TransceiverDirection::SendRecv, mic->audioTracks().first(), {mic}, {}});
            if (const QString why = s.connect(); !why.isEmpty()) {
                state.SkipWithError(qPrintable(why));
                mic->dispose();
                return;
            }
            const QJsonObject stats{{QStringLiteral("op"), QStringLiteral("stats")}};
            const auto samples = [](const QJsonObject &r) { return r.value(QStringLiteral("audioSamplesReceived")).toDouble(); };
            const auto concealed = [](const QJsonObject &r) { return r.value(QStringLiteral("audioConcealedSamples")).toDouble(); };
            QJsonObject first;
            spinUntil([&] { return samples(first = s.ask(stats, QStringLiteral("stats"), 2000)) >= 48000; }, 20000);
            spinUntil([] { return false; }, seconds * 1000);
            const QJsonObject second = s.ask(stats, QStringLiteral("stats"), 2000);
            const double received = samples(second) - samples(first);
            const double layer = received > 0 ? (concealed(second) - concealed(first)) / received : 1;
            s.parent->close();
            const QJsonObject baseline = s.ask({{QStringLiteral("op"), QStringLiteral("browserToBrowserAudio")}, {QStringLiteral("seconds"), seconds}},
                                               QStringLiteral("browserToBrowserAudio"), (seconds + 10) * 1000);
            const double baseReceived = baseline.value(QStringLiteral("samplesReceived")).toDouble();
            const double browser = baseReceived > 0 ? baseline.value(QStringLiteral("concealedSamples")).toDouble() / baseReceived : 1;
            state.counters["layer_to_browser_concealed_pct"] = 100 * layer;
            state.counters["browser_to_browser_concealed_pct"] = 100 * browser;
            // Concealment is next to zero in both: the ratio is of what was really played.
            state.counters["played_ratio_to_browser_to_browser"] = browser < 1 ? (1 - layer) / (1 - browser) : 0;
        }
        mic->dispose();
    }
}

void BM_BrowserLossDetection(benchmark::State &state)
{
    for (auto _ : state) {
        BrowserSession s;
        if (const QString why = s.connect(); !why.isEmpty()) {
            state.SkipWithError(qPrintable(why));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        s.browser.kill();
        spinUntil([&] { return s.parent->connectionState() == PeerConnectionState::Failed; }, 30000);
        const double ms = s.parent->connectionState() == PeerConnectionState::Failed ? clock.nsecsElapsed() / 1e6 : -1;
        const int bound = peer::testEngineOptions().peerLossTimeoutMs;
        state.counters["loss_noticed_ms"] = ms;
        state.counters["bound_ms"] = bound;
        state.counters["ratio_to_bound"] = ms / bound;
    }
}

} // namespace

BENCHMARK(BM_DataChannelThroughput)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageRoundTrip)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOfferToFirstFrame)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondOffer)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserBulkBothWays)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserVideoBitrate)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserAudioConcealment)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrowserLossDetection)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::core;
    return benchsupport::runBenchmarks(argc, argv, program);
}
