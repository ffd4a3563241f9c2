// A flood of "request" frames: the family-service double pushes 10,000
// requests with distinct ids over TLS on 127.0.0.1; the session's own-family
// socket takes them through the channel and the dispatch into the family
// store, with one listener of its change signal. While they arrive, a zero
// timer notes every turn of the event loop.
// Printed: the longest pause of the event loop (the window would freeze that
// long), its ratio to the 50 ms aim, and its ratio to the longest pause of
// the bare transport (the same frames into a plain WebSocket that only
// counts them), measured in the same run.

#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include "bench/family_loopback.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFlood = 10'000;
constexpr double kAimMs = 50.0;

struct Loopback : FamilyLoopback {
    int round = 0;

    // 10,000 requests whose ids no earlier round used.
    QStringList floodFrames()
    {
        QStringList frames;
        frames.reserve(kFlood);
        ++round;
        for (int i = 0; i < kFlood; ++i) {
            const QJsonObject request{{"id", QStringLiteral("r%1-%2").arg(round).arg(i)}, {"device_id", "dev-pc-minh"},
                                      {"kind", "time"}, {"minutes", 15}, {"message", "more time please"}};
            frames << QString::fromUtf8(
                QJsonDocument(QJsonObject{{"t", "request"}, {"request", request}}).toJson(QJsonDocument::Compact));
        }
        return frames;
    }

    // Pushes the frames and returns the longest gap between two turns of
    // the event loop (ms) until `counter` has seen them all; -1 when lost.
    template <typename Counter>
    double longestPause(const QStringList &frames, Counter counter)
    {
        const qint64 target = counter() + frames.size();
        QElapsedTimer sinceTurn;
        qint64 longest = 0;
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, &turns, [&] {
            longest = std::max(longest, sinceTurn.nsecsElapsed());
            sinceTurn.restart();
        });
        for (const QString &frame : frames)
            service->realtime().pushText(frame);
        sinceTurn.start();
        turns.start();
        const bool all = FamilyLoopback::waitUntil([&] { return counter() >= target; });
        longest = std::max(longest, sinceTurn.nsecsElapsed());
        return all ? longest / 1e6 : -1;
    }
};

SharedLoopback<Loopback> g_loopback;

double g_storePause = 0;
double g_transportPause = 0;

template <typename Counter>
double measure(benchmark::State &state, Loopback &lb, Counter counter)
{
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QStringList frames = lb.floodFrames();
        state.ResumeTiming();
        const double pause = lb.longestPause(frames, counter);
        if (pause < 0) {
            state.SkipWithError("requests were lost");
            return 0;
        }
        worst = std::max(worst, pause);
    }
    state.counters["longest_pause_ms"] = worst;
    return worst;
}

void requestFloodIntoStore(benchmark::State &state)
{
    Loopback *lb = g_loopback.ready(state);
    if (!lb)
        return;
    g_storePause = measure(state, *lb, [&] { return lb->notified; });
    state.counters["ratio_to_50ms"] = g_storePause / kAimMs;
    state.counters["requests_kept"] = double(lb->session->store().state().requests.size());
}

// The same frames into a bare WebSocket of the same client trust: the pause
// that the double, TLS and Qt's WebSocket framing cause alone.
void transportOnly(benchmark::State &state)
{
    QWebSocket bare;
    qint64 received = 0;
    Loopback *lb = g_loopback.withBare(state, bare, received);
    if (!lb)
        return;
    g_transportPause = measure(state, *lb, [&] { return received; });
}

} // namespace

BENCHMARK(requestFloodIntoStore)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(3));
BENCHMARK(transportOnly)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(3));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::core;
    program.report = [] {
        g_loopback.reset();
        if (g_storePause > 0) {
            std::printf("10,000 distinct requests into the store: longest event-loop pause %.1f ms, ratio to the 50 ms aim: %.2f\n",
                        g_storePause, g_storePause / kAimMs);
            if (g_transportPause > 0)
                std::printf("bare transport: longest pause %.1f ms; store path / transport: %.2f\n", g_transportPause,
                            g_storePause / g_transportPause);
        }
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
