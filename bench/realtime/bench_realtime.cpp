// Throughput of pushed status events: the family-service double sends small
// "status" frames over TLS on 127.0.0.1; the session's own-family socket
// takes them through the channel and the dispatch (one typed event each)
// into the family store, with one listener of its change signal.
// Printed: events per second, its ratio to the 150,000 events/s target, and
// its ratio to the bare transport (the same frames into a plain WebSocket
// that only counts them), measured in the same run.

#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include "bench/family_loopback.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kBatch = 2000;
constexpr double kTarget = 150'000.0;

struct Loopback : FamilyLoopback {
    QStringList frames;

    Loopback()
    {
        for (int i = 0; i < 64; ++i) {
            const QJsonObject status{{"installedSig", "sig-pc-1"}, {"locked", false}, {"todayMin", i},
                                     {"remainingMin", 90 - i}, {"lastSeen", "2026-12-31T01:00:00Z"}};
            frames << QString::fromUtf8(
                QJsonDocument(QJsonObject{{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", status}})
                    .toJson(QJsonDocument::Compact));
        }
    }

    // Pushes one batch and waits until every frame went through `counter`.
    template <typename Counter>
    bool pushBatch(Counter counter)
    {
        const qint64 target = counter() + kBatch;
        for (int i = 0; i < kBatch; ++i)
            service->realtime().pushText(frames.at(i % frames.size()));
        return waitUntil([&] { return counter() >= target; });
    }
};

SharedLoopback<Loopback> g_loopback;

double g_storeRate = 0;
double g_transportRate = 0;

// Runs the benchmark loop: one pushed batch per iteration, timed until
// `counter` has seen all of it. Returns the rate in events per second.
template <typename Counter>
double measureBatches(benchmark::State &state, Loopback &lb, Counter counter)
{
    QElapsedTimer wall;
    qint64 events = 0;
    qint64 ns = 0;
    for (auto _ : state) {
        wall.start();
        if (!lb.pushBatch(counter)) {
            state.SkipWithError("events were lost");
            return 0;
        }
        ns += wall.nsecsElapsed();
        events += kBatch;
    }
    state.SetItemsProcessed(events);
    const double rate = ns ? events * 1e9 / double(ns) : 0;
    state.counters["events_per_s"] = rate;
    return rate;
}

void statusEventsIntoStore(benchmark::State &state)
{
    Loopback *lb = g_loopback.ready(state);
    if (!lb)
        return;
    g_storeRate = measureBatches(state, *lb, [&] { return lb->notified; });
    state.counters["ratio_to_150k"] = g_storeRate / kTarget;
}

// The same frames into a bare WebSocket of the same client trust: the cost
// of the double, TLS and Qt's WebSocket framing without the channel.
void transportOnly(benchmark::State &state)
{
    QWebSocket bare;
    qint64 received = 0;
    Loopback *lb = g_loopback.withBare(state, bare, received);
    if (!lb)
        return;
    g_transportRate = measureBatches(state, *lb, [&] { return received; });
}

} // namespace

BENCHMARK(statusEventsIntoStore)->Unit(benchmark::kMillisecond)->MinTime(benchsupport::minSeconds(2.0));
BENCHMARK(transportOnly)->Unit(benchmark::kMillisecond)->MinTime(benchsupport::minSeconds(2.0));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::core;
    program.report = [] {
        g_loopback.reset();
        if (g_storeRate > 0) {
            std::printf("status events into the store: %.0f events/s, ratio to 150,000/s: %.2f\n", g_storeRate,
                        g_storeRate / kTarget);
            if (g_transportRate > 0)
                std::printf("bare transport: %.0f frames/s; store path / transport: %.2f\n", g_transportRate,
                            g_storeRate / g_transportRate);
        }
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
