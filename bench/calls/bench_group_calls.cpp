// Group calls over the whole path (entry request, the call's socket on the
// family double, one peer connection per participant):
// - joining three participants → all three pictures, as a ratio to joining
//   one → its picture (both waiting in a running event loop);
// - one tick of a six-tile call's screen (update and paint), as a ratio to
//   a 16 ms frame.
#include "bench/bench_runs.h"
#include "bench/bench_media_engines.h"
#include "app/calls/group_call_screen.h"
#include "app/calls/group_call_session.h"
#include "app/calls/looping_sound.h"
#include "app/family/family_groups_controller.h"
#include "bench/bench_support.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/calls/group_call_double.h"
#include "tests/support/calls/group_peer_child.h"
#include "tests/support/family/family_chat_player.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

using namespace webrtc;

namespace {

MediaEngine &engine()
{
    return parentEngine();
}

class SilentSound : public LoopingSound {
public:
    void play() override {}
    void stop() override {}
};

struct GroupCallBench {
    RealtimeFixture fixture;
    std::unique_ptr<SignedInSession> session;
    std::unique_ptr<FamilyChatPlayer> chats;
    std::unique_ptr<GroupCallDouble> gcall;
    bool ok = false;

    GroupCallBench()
    {
        session = fixture.makeSession(1.0);
        if (!fixture.isValid() || !fixture.connectSession(*session))
            return;
        chats = std::make_unique<FamilyChatPlayer>(*fixture.service);
        gcall = std::make_unique<GroupCallDouble>(*fixture.service);
        tlmtest::runTask(loadGroups(familyGroupsOf(*session)));
        ok = familyGroupsOf(*session).findGroup(QStringLiteral("grp-home"));
    }
    ~GroupCallBench() { session->close(); }

    FamilyGroup group() const { return *familyGroupsOf(*session).findGroup(QStringLiteral("grp-home")); }

    // Joins a call with `n` participants in it: ms until every one's picture shows.
    double joinMs(int n)
    {
        gcall->clear();
        std::vector<std::unique_ptr<GroupPeerChild>> children;
        for (int i = 0; i < n; ++i) {
            children.push_back(std::make_unique<GroupPeerChild>(childEngine(), QStringLiteral("p-%1").arg(i), QStringLiteral("Child %1").arg(i)));
            gcall->addPresent(children.back().get());
        }
        FamilyGroupsController *groups = &familyGroupsOf(*session);
        const FamilyGroup target = group();
        GroupCallSession call(
            engine(), false, [](const QString &token) { return openGroupCallSocket(token); }, [](bool) {},
            [groups, target]() { return joinGroupCallRequest(*groups, target, QStringLiteral("gc-bench")); }, true);
        QElapsedTimer clock;
        clock.start();
        call.start();
        const auto allShowing = [&] {
            const auto peers = call.peers();
            return peers.size() == n && std::all_of(peers.begin(), peers.end(), [](const GroupCallPeer *p) { return p->videoShowing; });
        };
        (void)benchsupport::waitUntil(allShowing, 20000);
        const double ms = allShowing() ? clock.nsecsElapsed() / 1e6 : -1;
        call.leave();
        children.clear();
        QTest::qWait(300);
        return ms;
    }
};

// One family double and session for the whole run, gone before the application.
std::unique_ptr<GroupCallBench> g_bench;

GroupCallBench &sharedBench()
{
    if (!g_bench)
        g_bench = std::make_unique<GroupCallBench>();
    return *g_bench;
}

void BM_JoinThreeToPictures(benchmark::State &state)
{
    GroupCallBench &bench = sharedBench();
    if (!bench.ok) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    bench.joinMs(1); // warm-up: the first offer makes the DTLS certificate
    for (auto _ : state) {
        std::vector<double> one, three;
        for (int i = 0; i < 3; ++i) {
            one.push_back(bench.joinMs(1));
            three.push_back(bench.joinMs(3));
        }
        const double base = benchsupport::median(one);
        const double all = benchsupport::median(three);
        state.counters["join_one_to_picture_ms"] = base;
        state.counters["join_three_to_pictures_ms"] = all;
        state.counters["ratio_to_one"] = base > 0 && all > 0 ? all / base : -1;
    }
}

void BM_SixTileTick(benchmark::State &state)
{
    GroupCallBench &bench = sharedBench();
    bench.gcall->clear();
    if (!bench.ok) {
        state.SkipWithError("the family double did not come up");
        return;
    }
    setLoopingSoundFactory([](const QString &) { return std::make_unique<SilentSound>(); });
    std::vector<std::unique_ptr<GroupPeerChild>> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(std::make_unique<GroupPeerChild>(childEngine(), QStringLiteral("p-%1").arg(i), QStringLiteral("Child %1").arg(i)));
        bench.gcall->addPresent(children.back().get());
    }
    auto *screen = new GroupCallScreen(*bench.session, engine(), bench.group(), true, QStringLiteral("gc-bench"));
    screen->resize(1000, 700);
    screen->show();
    const auto allShowing = [&] {
        const auto peers = screen->session()->peers();
        return peers.size() == 5 && std::all_of(peers.begin(), peers.end(), [](const GroupCallPeer *p) { return p->videoShowing; });
    };
    if (!QTest::qWaitFor(allShowing, 30000)) {
        state.SkipWithError("the six-tile call did not come up");
        delete screen;
        return;
    }
    for (auto _ : state) {
        // A tick: the screen brought up to date in place, then the paint
        // that it asks for. For comparison, a paint of the whole screen
        // with its six pictures (which their frames cause anyway).
        std::vector<double> ticks, paints;
        for (int i = 0; i < 120; ++i) {
            benchsupport::settle();
            QElapsedTimer clock;
            clock.start();
            screen->refresh();
            QApplication::processEvents();
            ticks.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            screen->repaint();
            paints.push_back(clock.nsecsElapsed() / 1e6);
            QTest::qWait(16);
        }
        const double tick = benchsupport::median(ticks);
        state.counters["six_tile_tick_ms"] = tick;
        state.counters["whole_screen_paint_ms"] = benchsupport::median(paints);
        state.counters["ratio_to_16ms_frame"] = tick / 16.0;
    }
    delete screen;
    children.clear();
    setLoopingSoundFactory({});
}

} // namespace

BENCHMARK(BM_JoinThreeToPictures)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixTileTick)->Iterations(benchsupport::runs(1))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        g_bench.reset();
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
