// Place call → first remote frame over the whole path, as a ratio to a
// plain pair of the media layer (offer → first frame, same child peer).
// Both wait in a running event loop, as the application does.
#include "bench/bench_runs.h"
#include "bench/bench_media_engines.h"
#include "app/calls/call_session.h"
#include "bench/bench_support.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/calls/call_child.h"
#include "tests/support/peer/loopback_signalling.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace webrtc;

namespace {

MediaEngine &engine()
{
    return parentEngine();
}

// Offer → first decoded picture between a parent connection and a ChildPeer.
double plainPairMs()
{
    auto parent = engine().createPeerConnection();
    peer::ChildPeer child(childEngine());
    child.setSendVideo(true);
    peer::LoopbackSignalling signalling(*parent, child);
    parent->addTransceiver(MediaKind::Video, {TransceiverDirection::RecvOnly, {}, {}, {}});
    VideoRenderer renderer;
    QObject::connect(parent.get(), &PeerConnection::track, &renderer, [&](const TrackEvent &e) { renderer.setTrack(e.track); });
    QElapsedTimer clock;
    clock.start();
    tlmtest::runTask(signalling.offer());
    (void)benchsupport::waitUntil([&] { return renderer.hasFirstFrame(); }, 10000);
    const double ms = renderer.hasFirstFrame() ? clock.nsecsElapsed() / 1e6 : -1;
    parent->close();
    child.close();
    return ms;
}

// A video call placed by the session → the child's first picture rendered.
double placedCallMs(RealtimeFixture &fixture, SignedInSession &session, CallSessionPlayer &player)
{
    const ChildDevice *device = session.store().state().device(QStringLiteral("dev-pc-minh"));
    if (!device)
        return -1;
    player.clear();
    CallChild child(childEngine(), player);
    CallSession call(session, engine(), *device, true, false, std::nullopt);
    QElapsedTimer clock;
    clock.start();
    call.placeCall();
    (void)benchsupport::waitUntil([&] { return call.remoteRenderer()->hasFirstFrame(); }, 15000);
    const double ms = call.remoteRenderer()->hasFirstFrame() ? clock.nsecsElapsed() / 1e6 : -1;
    call.endCall();
    child.close();
    QTest::qWait(200);
    Q_UNUSED(fixture);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void BM_PlaceCallToFirstFrame(benchmark::State &state)
{
    RealtimeFixture fixture;
    auto session = fixture.makeSession(1.0);
    if (!fixture.isValid() || !fixture.connectSession(*session)) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    // The double as the service plays it by default: "started" and then
    // "ready" at once, no scripted delay; the child answers as soon as its
    // answer is made.
    CallSessionPlayer player(*fixture.service);
    player.setIce({});
    // Warm-up: the first offer of the process makes the DTLS certificate.
    plainPairMs();
    for (auto _ : state) {
        std::vector<double> plain, placed;
        for (int i = 0; i < 3; ++i) {
            plain.push_back(plainPairMs());
            placed.push_back(placedCallMs(fixture, *session, player));
        }
        const double base = median(plain);
        const double whole = median(placed);
        state.counters["plain_pair_offer_to_frame_ms"] = base;
        state.counters["placed_call_to_frame_ms"] = whole;
        state.counters["ratio_to_plain_pair"] = base > 0 && whole > 0 ? whole / base : -1;
    }
    session->close();
}

} // namespace

BENCHMARK(BM_PlaceCallToFirstFrame)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv);
}
