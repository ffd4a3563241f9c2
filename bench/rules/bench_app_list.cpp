// The app rules list of a computer with 3,000 installed apps (one in five a
// system package):
// 1. one search keystroke, filtered and shown, against a bare QListView
//    over a QStringListModel filtered with QString::contains;
// 2. one page of scrolling, against the same bare view.
#include "bench/bench_runs.h"
#include "bench/rules/bench_app_list.h"

#include "bench/bench_support.h"
#include "app/rules/app_rules_screen.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using benchsupport::settle;
using benchsupport::timedPaintedSteps;

// Medians handed from the benchmarks to printAppListResults. Zero means that the benchmark did not
// run.
struct Results {
    double searchMs = 0;
    double bareSearchMs = 0;
    double scrollMs = 0;
    double bareScrollMs = 0;
    int shown = 0;
} g;

constexpr int kApps = 3000;
// Types "mine" letter by letter and deletes it again. Neighbouring entries differ, also from the
// last back to the first, so every setText really changes the field; setting the same text again
// would emit no change signal and measure nothing.
const QStringList kKeystrokes = {QStringLiteral("m"),   QStringLiteral("mi"), QStringLiteral("min"),
                                 QStringLiteral("mine"), QStringLiteral("min"), QStringLiteral("mi"),
                                 QStringLiteral("m"),   QStringLiteral("")};

// Every fifth entry is a system package, 600 of 3,000. The others combine two words and the index:
// for i = 11 the words are number 3 and number 1, giving "Paint Craft 11" with id "app11". The
// number keeps all names distinct.
QList<ProcessEntry> installedApps()
{
    static const QStringList words = {QStringLiteral("Mine"),  QStringLiteral("Craft"), QStringLiteral("Racer"),
                                      QStringLiteral("Paint"), QStringLiteral("Notes"), QStringLiteral("Minute"),
                                      QStringLiteral("Chess"), QStringLiteral("Studio")};
    QList<ProcessEntry> apps;
    for (int i = 0; i < kApps; ++i) {
        const QString n = QString::number(i);
        if (i % 5 == 0)
            apps.append({QStringLiteral("sys") + n, QStringLiteral("Microsoft Visual C++ Redistributable ") + n,
                         QStringLiteral("vc_redist") + n + QStringLiteral(".exe")});
        else
            apps.append({QStringLiteral("app") + n, words.at(i % words.size()) + QLatin1Char(' ') + words.at((i / 8) % words.size()) + QLatin1Char(' ') + n,
                         QStringLiteral("app") + n + QStringLiteral(".exe")});
    }
    return apps;
}

// The real page on a session with one device. Member order matters: the session refers to the
// client, so the client must be built first and destroyed last.
struct PageFixture {
    ServiceClient client{[]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); }};
    SignedInSession session{client};
    AppRulesScreen *page = nullptr;
    QLineEdit *search = nullptr;
    QListView *list = nullptr;

    PageFixture()
    {
        ChildDevice d;
        d.id = QStringLiteral("dev-bench");
        d.name = QStringLiteral("Bench PC");
        d.platform = DevicePlatform::windows;
        d.status.installedApps = installedApps();
        d.policy.apps.enabled = true;
        // None of these three numbers is a multiple of five, so the ids belong to ordinary apps
        // that installedApps() really creates.
        d.policy.apps.blockedApps = {QStringLiteral("app7"), QStringLiteral("app9")};
        d.policy.appLimits.insert(QStringLiteral("app11"), 60);
        // The device goes into the store before the page is built, so the page finds it there from
        // the start.
        session.store().upsertDevice(d);
        page = new AppRulesScreen(session, d);
        page->resize(900, 1000);
        page->show();
        settle();
        // Looked up by object name, so these strings must match the names set in the page. The
        // benchmarks use both pointers directly.
        search = page->findChild<QLineEdit *>(QStringLiteral("appRules.search"));
        list = page->findChild<QListView *>(QStringLiteral("appRules.list"));
    }
    ~PageFixture()
    {
        // The page works on the session, so it goes first; the session is closed after that, and
        // the members themselves are destroyed once this body has ended.
        delete page;
        session.close();
    }
};

// The same names in a bare list, filtered by QString::contains.
struct BareFixture {
    // The full list, never changed by filtering. Each filter starts from it, so deleting a letter
    // brings rows back.
    QStringList names;
    QStringListModel model;
    QListView view;

    BareFixture()
    {
        for (const ProcessEntry &app : installedApps())
            names << app.name;
        model.setStringList(names);
        view.setModel(&model);
        // Lets the view measure one row and reuse its size for the rest, which makes the bare list
        // a demanding baseline.
        view.setUniformItemSizes(true);
        view.resize(900, 1000);
        view.show();
        settle();
    }
    void filter(const QString &text)
    {
        QStringList kept;
        // An empty text is contained in every name, so the last keystroke restores all 3,000 rows.
        for (const QString &n : std::as_const(names)) {
            if (n.contains(text, Qt::CaseInsensitive))
                kept << n;
        }
        model.setStringList(kept);
    }
};

void BM_AppSearchKeystroke(benchmark::State &state)
{
    PageFixture f;
    // The step number wraps around the keystroke list, so any number of iterations works: step 9
    // types "mi" again.
    g.searchMs = timedPaintedSteps(state, [&](int i) { f.search->setText(kKeystrokes.at(i % kKeystrokes.size())); }, f.page);
    g.shown = f.list->model()->rowCount();
    state.counters["rows_shown"] = g.shown;
}

void BM_BareListFilter(benchmark::State &state)
{
    BareFixture f;
    g.bareSearchMs = timedPaintedSteps(state, [&](int i) { f.filter(kKeystrokes.at(i % kKeystrokes.size())); }, &f.view);
}

// One page down per frame, back to the top at the end.
void scrollStep(QListView *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    // setValue clamps to the maximum, so the last step down may be shorter than a page. The step
    // after it finds the bar at its end and returns to 0.
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
}

void BM_AppListScroll(benchmark::State &state)
{
    PageFixture f;
    g.scrollMs = timedPaintedSteps(state, [&](int) { scrollStep(f.list); }, f.page);
}

void BM_BareListScroll(benchmark::State &state)
{
    BareFixture f;
    g.bareScrollMs = timedPaintedSteps(state, [&](int) { scrollStep(&f.view); }, &f.view);
}

} // namespace

// Iteration counts match within each pair, so the page and the bare view go through the same
// number of steps; 80 keystrokes make ten passes over the list of eight.
BENCHMARK(BM_AppSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(80));
BENCHMARK(BM_BareListFilter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(80));
BENCHMARK(BM_AppListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(100));
BENCHMARK(BM_BareListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(100));

// Each line needs both of its medians above zero. With a filter that runs only one of a pair, the
// line is left out, which also keeps the division from meeting a zero.
void printAppListResults()
{
    if (g.searchMs > 0 && g.bareSearchMs > 0)
        std::printf("a search keystroke in an app list of 3,000 installed apps: median %.2f ms (aim 16 ms);"
                    " bare QListView over QStringListModel %.2f ms; list / bare: %.2f (aim at most 2)\n",
                    g.searchMs, g.bareSearchMs, g.searchMs / g.bareSearchMs);
    if (g.scrollMs > 0 && g.bareScrollMs > 0)
        std::printf("one page of scrolling in the same list: median %.2f ms (aim 16 ms); bare view %.2f ms;"
                    " list / bare: %.2f\n",
                    g.scrollMs, g.bareScrollMs, g.scrollMs / g.bareScrollMs);
}
