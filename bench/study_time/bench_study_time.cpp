// Two measures, each printed as a ratio to a baseline of the same run:
//  - one pushed status applied to the shown dashboard of a 50-device family
//    whose device has a quick block and a running schedule, with the rules
//    pieces registered (mode cards, the "⛔" line, the study-time button),
//    over the same update with no rules pieces registered;
//  - the synchronous part of a policy save (copy of the device, upsert into
//    the store with a listener, serialising the policy) of a policy with 300
//    custom apps and 100 schedules, over QJsonDocument::toJson of it.

#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "app/devices/device_dashboard.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/device_rule_screens.h"
#include "app/rules/rule_screens.h"
#include "app/service/family_store.h"
#include "app/service/realtime_events.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "tests/devices/dashboard_family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::settle;

constexpr int kDevices = 50;

struct Medians {
    double plainUpdateMs = 0;
    double rulesUpdateMs = 0;
    double toJsonMs = 0;
    double saveMs = 0;
} g;

double timeIterations(benchmark::State &state, const std::function<void()> &step, bool settleAfter)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step();
        if (settleAfter)
            settle();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    state.counters["median_ms"] = median(samples);
    return median(samples);
}

// The first device blocked for games by the parent and for internet by a
// schedule running all day, so every rules line and card shows.
void blockFirstDevice(FamilyStore &store)
{
    ChildDevice d = store.state().devices.first();
    d.policy.quickBlock = QuickBlock{false, true, std::nullopt};
    Schedule s;
    s.id = QStringLiteral("s1");
    s.label = QStringLiteral("Homework");
    s.days = {1, 2, 3, 4, 5, 6, 7};
    s.start = TimeOfDay{0};
    s.end = TimeOfDay{1439};
    s.action = ScheduleAction::noInternet;
    d.policy.schedules = {s};
    if (!d.status.features.contains(QStringLiteral("quickBlock")))
        d.status.features.append(QStringLiteral("quickBlock"));
    store.upsertDevice(d);
}

struct Home {
    ServiceClient client{[]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); }};
    SignedInSession session{client};
    FamilyStore &store = session.store();
    QWidget window;
    DeviceDashboard *dashboard = nullptr;

    explicit Home(bool rules)
    {
        registerDeviceDashboard();
        if (rules)
            registerRuleScreens();
        dashboardfamily::fill(store, dashboardfamily::family(kDevices));
        blockFirstDevice(store);
        store.selectDevice(store.state().devices.first().id);
        window.resize(1100, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new HomeScreen(session, &window));
        window.show();
        settle();
        dashboard = window.findChild<DeviceDashboard *>();
    }
    ~Home()
    {
        window.hide();
        session.close();
        setHomeTabContent(HomeTab::overview, {});
        setDeviceCard(deviceRuleScreens::modeCards, {});
        for (const QString &key : {deviceRuleScreens::quickBlockSheet, deviceRuleScreens::iosControls, deviceRuleScreens::deviceLanguage})
            setDeviceScreen(key, {});
    }
};

double pushedStatus(benchmark::State &state, bool rules)
{
    Home home(rules);
    if (!home.dashboard) {
        state.SkipWithError("no dashboard");
        return 0;
    }
    if (rules && !home.dashboard->findChild<QWidget *>(QStringLiteral("modeCards"))) {
        state.SkipWithError("no mode cards");
        return 0;
    }
    int minutes = 0;
    return timeIterations(state, [&] {
        DeviceStatusEvent event;
        event.deviceId = home.store.state().devices.first().id;
        event.status = home.store.state().devices.first().status;
        event.status.todayMin = 30 + (minutes++ % 120);
        event.status.lastSeen = QDateTime::currentDateTimeUtc();
        home.store.applyDeviceStatus(event);
    }, true);
}

void BM_DashboardUpdate(benchmark::State &state) { g.plainUpdateMs = pushedStatus(state, false); }
void BM_DashboardUpdateWithRules(benchmark::State &state) { g.rulesUpdateMs = pushedStatus(state, true); }

ChildDevice bigDevice()
{
    ChildDevice d;
    d.id = QStringLiteral("dev-big");
    d.name = QStringLiteral("Big PC");
    d.childName = QStringLiteral("Minh");
    for (int i = 0; i < 300; ++i) {
        CustomApp app;
        app.id = QStringLiteral("custom_%1").arg(1700000000000LL + i);
        app.name = QStringLiteral("Game %1").arg(i);
        app.windowsProcesses = {QStringLiteral("game%1.exe").arg(i)};
        d.policy.apps.customApps.append(app);
        d.policy.apps.blockedApps.insert(app.id);
    }
    for (int i = 0; i < 100; ++i) {
        Schedule s;
        s.id = QStringLiteral("s%1").arg(1700000000000LL + i);
        s.label = QStringLiteral("Block %1").arg(i);
        s.days = {1 + i % 7};
        s.start = TimeOfDay{(i * 13) % 1440};
        s.end = TimeOfDay{(i * 13 + 90) % 1440};
        s.action = ScheduleAction(i % 3);
        d.policy.schedules.append(s);
    }
    return d;
}

void BM_PolicyToJson(benchmark::State &state)
{
    const QJsonObject json = devicePolicyToJson(bigDevice().policy);
    g.toJsonMs = timeIterations(state, [&] { benchmark::DoNotOptimize(QJsonDocument(json).toJson()); }, false);
}

void BM_SaveSynchronousPart(benchmark::State &state)
{
    FamilyStore store;
    int notified = 0;
    QObject::connect(&store, &FamilyStore::changed, &store, [&] { ++notified; });
    const ChildDevice device = bigDevice();
    store.upsertDevice(device);
    int round = 0;
    g.saveMs = timeIterations(state, [&] {
        DevicePolicy next = device.policy;
        next.dailyLimitMin = 60 + round++ % 60;
        ChildDeviceChanges changes;
        changes.policy = next;
        store.upsertDevice(copyChildDeviceWith(device, changes), !next.locationEnabled);
        benchmark::DoNotOptimize(devicePolicyToJson(next));
    }, false);
    state.counters["notified"] = notified;
}

} // namespace

BENCHMARK(BM_DashboardUpdate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(300));
BENCHMARK(BM_DashboardUpdateWithRules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(300));
BENCHMARK(BM_PolicyToJson)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(200));
BENCHMARK(BM_SaveSynchronousPart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(200));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        if (g.plainUpdateMs > 0 && g.rulesUpdateMs > 0)
            std::printf("pushed status on the dashboard with the rules pieces: median %.3f ms (aim under 16 ms);"
                        " / without them: %.2f (aim at most 1.2)\n",
                        g.rulesUpdateMs, g.rulesUpdateMs / g.plainUpdateMs);
        if (g.toJsonMs > 0 && g.saveMs > 0)
            std::printf("synchronous part of a save (300 custom apps, 100 schedules): median %.3f ms (aim under 16 ms);"
                        " / QJsonDocument::toJson: %.2f (aim at most 3)\n",
                        g.saveMs, g.saveMs / g.toJsonMs);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
