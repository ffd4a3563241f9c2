#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QCoreApplication>
#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Small helpers the widget and record benchmarks share.
namespace benchsupport {

// The middle sample; 0 when there is none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Deletes what was replaced and lets layout and paint run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Runs the event loop, as the application does, until `done` holds or
// `timeoutMs` pass; `done` is checked each time the loop has handled what
// was ready and is about to wait. Unlike QTest::qWaitFor, which sleeps
// 10 ms between passes, it adds no delay to a step that crosses the loop
// (a socket frame, a posted media result), so a path of many such steps is
// not charged for the waiting itself. A 1 ms tick wakes the loop for what
// another thread sets without posting an event.
template <class Done>
bool waitUntil(Done &&done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
            loop.quit();
    });
    timeout.start(timeoutMs);
    tick.start(1);
    loop.exec();
    return done();
}

// Times `step(i)` once per iteration of `state` together with the events it
// left and a repaint of `painted`, as the manual time; the median in ms.
inline double timedPaintedSteps(benchmark::State &state, const std::function<void(int)> &step, QWidget *painted)
{
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        step(i++);
        settle();
        painted->repaint();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(samples.back() / 1000.0);
    }
    return median(samples);
}

// What a benchmark program runs around its benchmarks.
struct BenchProgram {
    enum class App { none, core, widgets };
    App app = App::widgets;
    // After the application and the benchmark flags, before the run; false
    // ends the program with 1 (it printed why).
    std::function<bool()> setUp;
    // The run's reporter; the console's when null.
    benchmark::BenchmarkReporter *reporter = nullptr;
    // After the run, while the application lives: the lines worked out from
    // the run's figures, and releasing what must go before the application.
    std::function<void()> report;
};

// The benchmarks' main: widgets on the offscreen platform unless one is
// set, preferences in a throw-away place, the application, the benchmarks.
inline int runBenchmarks(int argc, char **argv, const BenchProgram &program = {})
{
    if (program.app == BenchProgram::App::widgets && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    std::unique_ptr<QCoreApplication> app;
    if (program.app == BenchProgram::App::widgets)
        app = std::make_unique<QApplication>(argc, argv);
    else if (program.app == BenchProgram::App::core)
        app = std::make_unique<QCoreApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (program.setUp && !program.setUp())
        return 1;
    benchmark::RunSpecifiedBenchmarks(program.reporter);
    if (program.report)
        program.report();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
