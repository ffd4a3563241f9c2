// Media-layer measurements, each printed beside a baseline taken in the
// same run: data-channel throughput against a bare webrtcbin pair and a TCP
// loopback copy, message round trip, first decoded picture, second offer.
#include "bench/webrtc/bare_webrtcbin_pair.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/support/peer/bulk_sender.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

} // namespace

BENCHMARK(BM_DataChannelThroughput)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOfferToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondOffer)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
