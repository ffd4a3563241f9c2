// Start-up time: from starting the process to its first shown frame, for
// the application (tlm_parent --exit-after-first-frame, which reaches the
// sign-in gate's place) and for a bare Qt Widgets window. Needs a display
// (run under xvfb-run) and a session bus (scripts/with-session). Prints
// the mean of each and their ratio.
#include "bench/bench_runs.h"
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

double g_meanMs[2] = {0, 0};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from start to the first frame the child reports; -1 on failure.
double firstFrameMs(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh home each run: no saved settings, no running instance.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    process.setProcessEnvironment(env);
    const long long started = monotonicNs();
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return -1;
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("first-frame-ns ");
    if (at < 0)
        return -1;
    const long long frame = out.mid(at + 15).trimmed().split('\n').first().toLongLong();
    return double(frame - started) / 1e6;
}

void runStartup(benchmark::State &state, const QString &program, const QStringList &arguments, int slot)
{
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir home;
        const double ms = firstFrameMs(program, arguments, home.path());
        if (ms < 0) {
            state.SkipWithError("the program did not report a first frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        ++runs;
    }
    g_meanMs[slot] = runs ? total / runs : 0;
    state.counters["first_frame_ms"] = g_meanMs[slot];
}

void BM_BareQtWindow(benchmark::State &state)
{
    runStartup(state, QStringLiteral(TLM_BARE_WINDOW), {}, 0);
}

void BM_Application(benchmark::State &state)
{
    runStartup(state, QStringLiteral(TLM_PARENT_PROGRAM), {QStringLiteral("--exit-after-first-frame")}, 1);
}

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(15));
BENCHMARK(BM_Application)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(15));

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_meanMs[0] > 0 && g_meanMs[1] > 0)
        std::printf("start-up to first frame: application %.1f ms, bare Qt window %.1f ms, ratio %.2f\n",
                    g_meanMs[1], g_meanMs[0], g_meanMs[1] / g_meanMs[0]);
    return 0;
}
