// A language switch on the signed-in home screen (the destinations, cards
// and tabs the app registers, a six-device family, the computer's dashboard
// shown), from the click on a row of the language sheet to the event loop
// having closed the sheet, re-texted, laid out and painted the window,
// against rebuilding the home screen once in the same window. Twice: the
// home screen as the root's page, and the app as it is assembled, where
// home is the content of the signed-in frame inside the e-mail verification
// gate inside the sign-in gate, on its own session loading the family from
// the family double over TLS. The aim is 250 ms for the switch; the ratios
// show what each switch costs over one plain rebuild. Offscreen unless
// QT_QPA_PLATFORM says otherwise (xcb under Xvfb for a real window system).

#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "app/account/default_identity_client.h"
#include "app/account/sign_in_gate.h"
#include "app/account/signed_in_home.h"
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
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"
#include "tests/support/identity/fake_identity_client.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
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
    double assembledSwitchMs = 0;
    double rebuildMs = 0;
} g_medians;

// What the app registers at start-up but calls and live sessions, whose
// openers only run when a parent starts one.
void registerAppDestinations()
{
    registerDeviceDashboard();
    registerDeviceMenu();
    registerRuleScreens();
    registerRuleEditors();
    registerIosUsageCard();
    registerLocationScreen();
    registerScreenshotsTab();
    registerScreenshotScreens();
    registerFamilyHomeEntries();
}

QJsonArray sixDevices()
{
    return {dashboardfamily::computer(), dashboardfamily::phone(), dashboardfamily::iphone(),
            dashboardfamily::deviceWithIssues(QStringLiteral("dev-a")), dashboardfamily::computer(QStringLiteral("dev-b")),
            dashboardfamily::phone(QStringLiteral("dev-c"))};
}

QString shownMenuTooltip(QWidget *window)
{
    for (QToolButton *b : window->findChildren<QToolButton *>(QStringLiteral("mainMenuButton"))) {
        if (b->isVisible())
            return b->toolTip();
    }
    return QString();
}

struct ShellFixture {
    ServiceClient client{[]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); }};
    SignedInSession session{client};
    FamilyStore &store = session.store();
    std::unique_ptr<RootApplication> root;

    ShellFixture()
    {
        registerAppDestinations();
        chooseLanguage(QStringLiteral("en"));
        QList<QJsonObject> devices;
        for (const QJsonValue &d : sixDevices())
            devices.append(d.toObject());
        dashboardfamily::fill(store, devices);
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

    QString menuTooltip() const { return shownMenuTooltip(root.get()); }
};

// The family double over TLS that every session of the run talks to. It
// starts before any client does: the service's trust store is built once,
// on first use, from the configuration it points at.
struct FamilyDouble {
    FamilyTlsFixture tls;
    std::unique_ptr<FamilyServiceDouble> service;
    QString error;

    FamilyDouble()
    {
        if (!tls.isValid()) {
            error = tls.errorText();
            return;
        }
        service = std::make_unique<FamilyServiceDouble>(tls.serverConfiguration());
        if (!service->listen()) {
            error = QStringLiteral("the family double could not listen");
            return;
        }
        qputenv("TLM_SERVICE_URL", service->baseUrl().toUtf8());
        qputenv("TLM_SERVICE_CA", tls.caPemPath().toUtf8());
        qunsetenv("TLM_SERVICE_DOMAIN");
        service->state().family.insert("devices", sixDevices());
    }
};
FamilyDouble *g_family = nullptr;

// The app as its start-up assembles it: the root's first page is the
// sign-in gate, which restores a verified parent's sign-in and shows the
// signed-in frame with the home screen, whose session loads the family from
// the family double.
struct AssembledFixture {
    FakeIdentityClient identity;
    std::unique_ptr<RootApplication> root;
    QString error;

    AssembledFixture()
    {
        registerAppDestinations();
        installSignedInHome();
        chooseLanguage(QStringLiteral("en"));
        if (!g_family->error.isEmpty()) {
            error = g_family->error;
            return;
        }
        identity.setStoredSignIn(identity.addAccount(QStringLiteral("parent@example.com"), QStringLiteral("bench"), true).uid);
        setDefaultIdentityClient(&identity);
        root = std::make_unique<RootApplication>([this] { return new SignInGate(identity); });
        root->resize(1100, 900);
        root->show();
        if (!benchsupport::waitUntil([&] { return !shownMenuTooltip(root.get()).isEmpty() && root->findChild<DeviceDashboard *>(); },
                                     20000))
            error = QStringLiteral("the signed-in home screen did not come");
        settle();
    }
    ~AssembledFixture()
    {
        root.reset();
        setDefaultIdentityClient(nullptr);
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

// Times switches between German and English on `window`'s home screen;
// the median in ms.
double timedSwitches(benchmark::State &state, QWidget *window, Navigator *navigator)
{
    const QString languages[] = {QStringLiteral("de"), QStringLiteral("en")};
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        const QString language = languages[i++ % 2];
        const QString expected = lookupCatalogue(language)->homeMenu();
        // The sheet opens as from the top bar's language action (not timed).
        startDetached(openLanguagePicker(navigator->top()));
        QAbstractButton *row = nullptr;
        if (!benchsupport::waitUntil([&] { return (row = shownButton(window, QStringLiteral("languageRow_") + language)); }, 5000)) {
            state.SkipWithError("the language sheet did not open");
            break;
        }
        settle();
        QElapsedTimer t;
        t.start();
        row->click();
        if (!benchsupport::waitUntil([&] { return shownMenuTooltip(window) == expected && !sheetOpen(window); }, 5000)) {
            state.SkipWithError("the home screen kept its old texts");
            break;
        }
        settle();
        window->repaint();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(samples.back() / 1000.0);
    }
    return benchsupport::median(samples);
}

void BM_SwitchLanguage(benchmark::State &state)
{
    ShellFixture shell;
    g_medians.switchMs = timedSwitches(state, shell.root->window(), shell.root->navigator());
}

void BM_SwitchLanguageAssembled(benchmark::State &state)
{
    AssembledFixture app;
    if (!app.error.isEmpty()) {
        state.SkipWithError(qPrintable(app.error));
        return;
    }
    g_medians.assembledSwitchMs = timedSwitches(state, app.root->window(), app.root->navigator());
}

} // namespace

BENCHMARK(BM_RebuildHomeBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_SwitchLanguage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_SwitchLanguageAssembled)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));

int main(int argc, char **argv)
{
    // The family service double lives while the application does.
    std::unique_ptr<FamilyDouble> family;
    benchsupport::BenchProgram program;
    program.setUp = [&] {
        family = std::make_unique<FamilyDouble>();
        g_family = family.get();
        return true;
    };
    program.report = [&] {
        if (g_medians.rebuildMs > 0 && g_medians.switchMs > 0)
            std::printf("rebuilding the home screen once: median %.1f ms\n"
                        "switching the language: median %.1f ms (aim 250 ms); / one rebuild: %.2f\n",
                        g_medians.rebuildMs, g_medians.switchMs, g_medians.switchMs / g_medians.rebuildMs);
        if (g_medians.rebuildMs > 0 && g_medians.assembledSwitchMs > 0)
            std::printf("switching the language in the app as assembled: median %.1f ms (aim 250 ms); / one rebuild: %.2f\n",
                        g_medians.assembledSwitchMs, g_medians.assembledSwitchMs / g_medians.rebuildMs);
        g_family = nullptr;
        family.reset();
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
