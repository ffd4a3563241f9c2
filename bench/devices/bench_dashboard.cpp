// Device dashboard of a 50-device family: each iteration selects the next
// device (DeviceDashboard::setDevice) and runs the event loop until the new
// page is laid out and painted offscreen. The baseline does the same with a
// plain scroll page of as many labels as the dashboard holds, so the ratio
// is the cost of the dashboard's own work over bare widget building.
// Prints the median of each, the ratio, and the 16 ms frame budget check;
// the counters also show the median of the build alone (before layout,
// paint and deleting the old page).

#include "app/devices/device_dashboard.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDevices = 50;

struct Medians {
    double dashboardMs = 0;
    double baselineMs = 0;
    int widgets = 0;
} g_medians;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Times each iteration of `step` (manual time) and yields the median.
double timeIterations(benchmark::State &state, const std::function<void()> &step)
{
    std::vector<double> samples;
    std::vector<double> builds;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        const double built = double(timer.nsecsElapsed()) / 1e6;
        settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        builds.push_back(built);
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    state.counters["median_ms"] = median(samples);
    state.counters["build_ms"] = median(builds);
    return median(samples);
}

void BM_SwitchSelectedDevice(benchmark::State &state)
{
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); });
    FamilyStore store(client);
    dashboardfamily::fill(store, dashboardfamily::family(kDevices));
    QWidget window;
    window.resize(1100, 900);
    auto *dashboard = new DeviceDashboard(store, store.state().devices.first(), [] {}, &window);
    dashboard->resize(window.size());
    window.show();
    settle();
    int next = 1;
    g_medians.dashboardMs = timeIterations(state, [&] {
        dashboard->setDevice(store.state().devices.at(next).id);
        next = (next + 1) % kDevices;
    });
    g_medians.widgets = int(dashboard->findChildren<QWidget *>().size());
    state.counters["widgets"] = g_medians.widgets;
    store.dispose();
}

void BM_PlainPageBaseline(benchmark::State &state)
{
    const int labels = std::max(1, g_medians.widgets);
    QWidget window;
    window.resize(1100, 900);
    auto *outer = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    window.show();
    settle();
    int round = 0;
    g_medians.baselineMs = timeIterations(state, [&] {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        for (int i = 0; i < labels; ++i)
            column->addWidget(new QLabel(QStringLiteral("Label %1 of round %2").arg(i).arg(round), page));
        delete scroll->takeWidget();
        scroll->setWidget(page);
        ++round;
    });
}

} // namespace

BENCHMARK(BM_SwitchSelectedDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PlainPageBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_medians.dashboardMs > 0 && g_medians.baselineMs > 0) {
        std::printf("dashboard rebuild on device switch (%d devices): median %.2f ms (%s the 16 ms frame budget)\n",
                    kDevices, g_medians.dashboardMs, g_medians.dashboardMs < 16.0 ? "within" : "over");
        std::printf("plain page of %d labels: median %.2f ms; dashboard / plain page: %.2f\n", g_medians.widgets,
                    g_medians.baselineMs, g_medians.dashboardMs / g_medians.baselineMs);
    }
    return 0;
}
