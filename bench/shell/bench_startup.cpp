// Start-up time: from starting the process to its first shown frame, for
// the application (tlm_parent --exit-after-first-frame, which reaches the
// sign-in gate's place) and for a bare Qt Widgets window. Needs a display
// (run under xvfb-run) and a session bus (scripts/with-session). The two
// programs start in turn, so that both see the same load on a shared
// machine; prints the median of each and their ratio.
#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kRuns = 15;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from start to the first frame the child reports; -1 on failure.
double firstFrameMs(const QString &program, const QStringList &arguments)
{
    // A fresh home each run: no saved settings, no running instance.
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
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

struct Program {
    QString path;
    QStringList arguments;
    std::vector<double> ms;
};

Program g_programs[2] = {{QStringLiteral(TLM_BARE_WINDOW), {}, {}},
                         {QStringLiteral(TLM_PARENT_PROGRAM), {QStringLiteral("--exit-after-first-frame")}, {}}};
bool g_failed = false;

// Both programs in turn, the first of each pair alternating.
void measure(int runs)
{
    for (int i = 0; i < runs && !g_failed; ++i) {
        for (int k = 0; k < 2; ++k) {
            Program &p = g_programs[(i + k) % 2];
            const double ms = firstFrameMs(p.path, p.arguments);
            if (ms < 0)
                g_failed = true;
            p.ms.push_back(ms);
        }
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(benchmark::State &state, int slot)
{
    const Program &p = g_programs[slot];
    size_t i = 0;
    for (auto _ : state) {
        if (g_failed) {
            state.SkipWithError("a program did not report a first frame");
            return;
        }
        state.SetIterationTime(p.ms[i++ % p.ms.size()] / 1000.0);
    }
    state.counters["median_ms"] = median(p.ms);
}

void BM_BareQtWindow(benchmark::State &state)
{
    report(state, 0);
}

void BM_Application(benchmark::State &state)
{
    report(state, 1);
}

BENCHMARK(BM_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(kRuns));
BENCHMARK(BM_Application)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(kRuns));

} // namespace

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::core;
    program.setUp = [] {
        measure(benchsupport::runs(kRuns));
        return true;
    };
    program.report = [] {
        const double bare = median(g_programs[0].ms);
        const double application = median(g_programs[1].ms);
        if (!g_failed && bare > 0)
            std::printf("start-up to first frame (medians): application %.1f ms, bare Qt window %.1f ms, ratio %.2f\n",
                        application, bare, application / bare);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
