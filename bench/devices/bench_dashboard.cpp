// The home screen of a 50-device family with the device dashboard shown.
// Two measures, each from the change to the event loop having laid out and
// painted the window offscreen:
//  - switching the selected device (the home screen stays, the dashboard
//    shows the other device in the same page);
//  - applying one pushed status (today's minutes and last seen) of the
//    shown device.
// The baseline builds a plain scroll page of 70 labels in the same way, so
// each ratio is the cost of the change over bare widget building. The
// counters also show the median of the change alone (before layout, paint
// and deleting what it replaced).

#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/service/family_store.h"
#include "app/service/realtime_events.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::settle;

constexpr int kDevices = 50;
constexpr int kBaselineLabels = 70;

struct Medians {
    double switchMs = 0;
    double statusMs = 0;
    double baselineMs = 0;
    // The switches to a device not shown before in the run (the first
    // round through the family).
    double firstSwitchMs = 0;
    int widgets = 0;
} g_medians;

// Times each iteration of `step` (manual time) and yields the median; with
// `first`, also the median of the first that many iterations.
double timeIterations(benchmark::State &state, const std::function<void()> &step, int first = 0,
                      double *firstMedian = nullptr)
{
    std::vector<double> samples;
    std::vector<double> changes;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        const double changed = double(timer.nsecsElapsed()) / 1e6;
        settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        changes.push_back(changed);
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    if (firstMedian && first > 0 && int(samples.size()) >= first) {
        *firstMedian = median(std::vector<double>(samples.begin(), samples.begin() + first));
        state.counters["first_round_ms"] = *firstMedian;
    }
    state.counters["median_ms"] = median(samples);
    state.counters["change_ms"] = median(changes);
    return median(samples);
}

// The signed-in home screen over a 50-device family, dashboard shown.
struct HomeFixture {
    ServiceClient client{[]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); }};
    SignedInSession session{client};
    FamilyStore &store = session.store();
    QWidget window;
    DeviceDashboard *dashboard = nullptr;

    HomeFixture()
    {
        registerDeviceDashboard();
        dashboardfamily::fill(store, dashboardfamily::family(kDevices));
        store.selectDevice(store.state().devices.first().id);
        window.resize(1100, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new HomeScreen(session, &window));
        window.show();
        settle();
        dashboard = window.findChild<DeviceDashboard *>();
    }
    ~HomeFixture()
    {
        window.hide();
        session.close();
        setHomeTabContent(HomeTab::overview, {});
    }
};

void BM_SwitchSelectedDevice(benchmark::State &state)
{
    HomeFixture home;
    if (!home.dashboard) {
        state.SkipWithError("no dashboard on the home screen");
        return;
    }
    int next = 1;
    g_medians.switchMs = timeIterations(state, [&] {
        home.store.selectDevice(home.store.state().devices.at(next).id);
        next = (next + 1) % kDevices;
    }, kDevices - 1, &g_medians.firstSwitchMs);
    g_medians.widgets = int(home.dashboard->findChildren<QWidget *>().size());
    state.counters["dashboard_widgets"] = g_medians.widgets;
}

void BM_ApplyPushedStatus(benchmark::State &state)
{
    HomeFixture home;
    if (!home.dashboard) {
        state.SkipWithError("no dashboard on the home screen");
        return;
    }
    const int builds = home.dashboard->sectionBuilds();
    int minutes = 0;
    g_medians.statusMs = timeIterations(state, [&] {
        // As the channel hands it over: the device's whole status.
        DeviceStatusEvent event;
        event.deviceId = home.store.state().devices.first().id;
        event.status = home.store.state().devices.first().status;
        event.status.todayMin = 30 + (minutes++ % 120);
        event.status.lastSeen = QDateTime::currentDateTimeUtc();
        home.store.applyDeviceStatus(event);
    });
    state.counters["cards_built"] = home.dashboard->sectionBuilds() - builds;
}

void BM_PlainPageBaseline(benchmark::State &state)
{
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
        for (int i = 0; i < kBaselineLabels; ++i)
            column->addWidget(new QLabel(QStringLiteral("Label %1 of round %2").arg(i).arg(round), page));
        delete scroll->takeWidget();
        scroll->setWidget(page);
        ++round;
    });
}

} // namespace

BENCHMARK(BM_PlainPageBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(200));
BENCHMARK(BM_SwitchSelectedDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(200));
BENCHMARK(BM_ApplyPushedStatus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(400));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        if (g_medians.baselineMs > 0) {
            std::printf("plain page of %d labels: median %.2f ms\n", kBaselineLabels, g_medians.baselineMs);
            if (g_medians.switchMs > 0)
                std::printf("switching the selected device (%d devices, dashboard of %d widgets): median %.2f ms (aim 8 ms);"
                            " / plain page: %.2f\n",
                            kDevices, g_medians.widgets, g_medians.switchMs, g_medians.switchMs / g_medians.baselineMs);
            if (g_medians.firstSwitchMs > 0)
                std::printf("  of which to a device not shown before: median %.2f ms\n", g_medians.firstSwitchMs);
            if (g_medians.statusMs > 0)
                std::printf("applying one pushed status to the shown dashboard: median %.3f ms (aim 1 ms); / plain page: %.3f\n",
                            g_medians.statusMs, g_medians.statusMs / g_medians.baselineMs);
        }
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
