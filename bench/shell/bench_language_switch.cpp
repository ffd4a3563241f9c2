// A language switch on the signed-in home screen as the app assembles it
// (the destinations, cards and tabs the app registers, a six-device family,
// the computer's dashboard shown), from the click on a row of the language
// sheet to the event loop having closed the sheet, re-texted, laid out and
// painted the window offscreen, against rebuilding the home screen once in
// the same window. The aim is 250 ms for the switch; the ratio shows what
// the switch costs over one plain rebuild.

#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_menu.h"
#include "app/home/family_home_entries.h"
#include "app/home/screenshots_tab_page.h"
#include "app/kit/language_sheet.h"
#include "app/kit/modal_overlay.h"
#include "app/reports/ios_usage_card.h"
#include "app/reports/location_screen.h"
#include "app/reports/screenshot_settings_screen.h"
#include "app/rules/rule_editors.h"
#include "app/rules/rule_screens.h"
#include "app/service/detached_task.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/language_choice.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/kit/start_application.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "tests/devices/dashboard_family.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QToolButton>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using benchsupport::settle;

struct Medians {
    double switchMs = 0;
    double rebuildMs = 0;
} g_medians;

struct ShellFixture {
    ServiceClient client{[]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); }};
    SignedInSession session{client};
    FamilyStore &store = session.store();
    std::unique_ptr<RootApplication> root;

    ShellFixture()
    {
        // What the app registers at start-up but calls and live sessions,
        // whose openers only run when a parent starts one.
        registerDeviceDashboard();
        registerDeviceMenu();
        registerRuleScreens();
        registerRuleEditors();
        registerIosUsageCard();
        registerLocationScreen();
        registerScreenshotsTab();
        registerScreenshotScreens();
        registerFamilyHomeEntries();
        chooseLanguage(QStringLiteral("en"));
        dashboardfamily::fill(store, {dashboardfamily::computer(), dashboardfamily::phone(), dashboardfamily::iphone(),
                                      dashboardfamily::deviceWithIssues(QStringLiteral("dev-a")),
                                      dashboardfamily::computer(QStringLiteral("dev-b")),
                                      dashboardfamily::phone(QStringLiteral("dev-c"))});
        store.selectDevice(store.state().devices.first().id);
        root = std::make_unique<RootApplication>();
        root->resize(1100, 900);
        root->show();
        root->navigator()->push(new HomeScreen(session));
        settle();
    }
    ~ShellFixture()
    {
        root.reset();
        session.close();
        setHomeTabContent(HomeTab::overview, {});
    }

    QString menuTooltip() const
    {
        for (QToolButton *b : root->findChildren<QToolButton *>(QStringLiteral("mainMenuButton"))) {
            if (b->isVisible())
                return b->toolTip();
        }
        return QString();
    }
};

void BM_RebuildHomeBaseline(benchmark::State &state)
{
    ShellFixture shell;
    g_medians.rebuildMs = benchsupport::timedPaintedSteps(state, [&](int) {
        shell.root->navigator()->popToFirst();
        replaceFirstScreen(shell.root.get(), new HomeScreen(shell.session));
        benchsupport::waitUntil([&] { return !shell.menuTooltip().isEmpty(); }, 5000);
    }, shell.root->window());
}

QAbstractButton *shownButton(QWidget *window, const QString &name)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>(name)) {
        if (b->isVisible())
            return b;
    }
    return nullptr;
}

bool sheetOpen(QWidget *window)
{
    for (ModalOverlay *overlay : window->findChildren<ModalOverlay *>()) {
        if (overlay->isVisible())
            return true;
    }
    return false;
}

void BM_SwitchLanguage(benchmark::State &state)
{
    ShellFixture shell;
    QWidget *window = shell.root->window();
    const QString languages[] = {QStringLiteral("de"), QStringLiteral("en")};
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        const QString language = languages[i++ % 2];
        const QString expected = lookupCatalogue(language)->homeMenu();
        // The sheet opens as from the top bar's language action (not timed).
        startDetached(openLanguagePicker(shell.root->navigator()->top()));
        QAbstractButton *row = nullptr;
        if (!benchsupport::waitUntil([&] { return (row = shownButton(window, QStringLiteral("languageRow_") + language)); }, 5000)) {
            state.SkipWithError("the language sheet did not open");
            break;
        }
        settle();
        QElapsedTimer t;
        t.start();
        row->click();
        if (!benchsupport::waitUntil([&] { return shell.menuTooltip() == expected && !sheetOpen(window); }, 5000)) {
            state.SkipWithError("the home screen kept its old texts");
            break;
        }
        settle();
        window->repaint();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(samples.back() / 1000.0);
    }
    g_medians.switchMs = benchsupport::median(samples);
}

} // namespace

BENCHMARK(BM_RebuildHomeBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_SwitchLanguage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        if (g_medians.rebuildMs > 0 && g_medians.switchMs > 0)
            std::printf("rebuilding the home screen once: median %.1f ms\n"
                        "switching the language: median %.1f ms (aim 250 ms); / one rebuild: %.2f\n",
                        g_medians.rebuildMs, g_medians.switchMs, g_medians.switchMs / g_medians.rebuildMs);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
