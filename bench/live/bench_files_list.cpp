// The file browser's list with a folder of 25,000 entries, as ratios to a
// bare QListView over a QStringListModel of the same names in the same run:
// 1. opening the folder as the screen does it: sorting the entries,
//    replacing the rows and painting the first screenful;
// 2. one page of scrolling, painted.
#include "bench/bench_runs.h"
#include "bench/bench_shots.h"
#include "bench/bench_support.h"
#include "app/live/file_browser_entries.h"
#include "app/live/file_browser_list.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using benchsupport::settle;
using benchsupport::timedPaintedSteps;

constexpr int kEntries = 25000;

// Each benchmark writes its median here and the report in main reads them. A value still at 0
// means that benchmark did not run.
struct Results {
    double openMs = 0;
    double bareOpenMs = 0;
    double scrollMs = 0;
    double bareScrollMs = 0;
} g;

// One folder in ten, names in no order, sizes and times spread.
QList<RemoteFileEntry> folderEntries()
{
    QList<RemoteFileEntry> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        // 7919 and 25,000 share no factor, so each number from 0 to 24,999 comes up exactly once,
        // out of order: 0, 7919, 15838, 23757, then 31676 - 25000 = 6676. The largest product is
        // below 198 million and fits an int.
        const int n = (i * 7919) % kEntries;
        const bool dir = n % 10 == 0;
        const QString name = (dir ? QStringLiteral("Folder %1") : QStringLiteral("photo_%1.jpg")).arg(n);
        // Size and time follow from the number alone, so every run gets the same folder: number 2
        // has 2,026 bytes and a time two minutes after the base.
        entries.append({name, QStringLiteral("/storage/emulated/0/DCIM/") + name, dir, qint64(n) * 1013, 1700000000000LL + n * 60000LL});
    }
    return entries;
}

QStringList names(const QList<RemoteFileEntry> &entries)
{
    QStringList out;
    out.reserve(entries.size());
    for (const RemoteFileEntry &e : entries)
        out << e.name;
    return out;
}

// The model is declared before the list because the list takes its address when it is built, and
// it is destroyed after it. The constructor shows the empty list and lets it settle, which keeps
// the window's first showing out of the steps.
struct ListFixture {
    RemoteEntryModel model;
    RemoteEntryList list{&model};
    QList<RemoteFileEntry> entries = folderEntries();
    ListFixture()
    {
        list.resize(900, 1000);
        list.show();
        settle();
    }
};

// The same size and the same names as ListFixture, so the two differ only in model and view.
// Uniform item sizes let QListView measure one row instead of 25,000.
struct BareFixture {
    QStringListModel model;
    QListView view;
    QStringList all = names(folderEntries());
    BareFixture()
    {
        view.setModel(&model);
        view.setUniformItemSizes(true);
        view.resize(900, 1000);
        view.show();
        settle();
    }
};

// Opening the folder with each order in turn, so every step replaces the rows.
void BM_FilesListOpen(benchmark::State &state)
{
    ListFixture f;
    // Step i uses order i % 3, so neighbouring steps never ask for the same order.
    const FsSort sorts[] = {FsSort::name, FsSort::newest, FsSort::largest};
    g.openMs = timedPaintedSteps(state, [&](int i) { f.model.setSortedEntries(f.entries, sorts[i % 3], true); }, &f.list);
}

void BM_BareListOpen(benchmark::State &state)
{
    BareFixture f;
    g.bareOpenMs = timedPaintedSteps(state, [&](int i) {
        // The copy shares its data with f.all until the reversal detaches it, so the original
        // order survives. Odd steps show the names reversed and even steps as they are, which
        // changes the rows at every step.
        QStringList shown = f.all;
        if (i % 2)
            std::reverse(shown.begin(), shown.end());
        f.model.setStringList(shown);
    }, &f.view);
}

// One page down per frame, back to the top at the end.
void scrollStep(QListView *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    // setValue clamps to the maximum, so the last page down lands exactly on it and the next step
    // goes back to 0. With a maximum of 1000 and a page of 300 the bar goes 300, 600, 900, 1000,
    // 0.
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
}

void BM_FilesListScroll(benchmark::State &state)
{
    ListFixture f;
    // The rows are filled and painted before the steps begin, so only scrolling is left to
    // measure.
    f.model.setSortedEntries(f.entries, FsSort::name, true);
    settle();
    g.scrollMs = timedPaintedSteps(state, [&](int) { scrollStep(&f.list); }, &f.list);
}

void BM_BareListScroll(benchmark::State &state)
{
    BareFixture f;
    f.model.setStringList(f.all);
    settle();
    g.bareScrollMs = timedPaintedSteps(state, [&](int) { scrollStep(&f.view); }, &f.view);
}

// The list at each order, at its top and half-way down (TLM_BENCH_SHOTS).
void saveShots()
{
    ListFixture f;
    const std::pair<FsSort, const char *> sorts[] = {{FsSort::name, "name"}, {FsSort::newest, "newest"}, {FsSort::largest, "largest"}};
    for (const auto &[sort, name] : sorts) {
        f.model.setSortedEntries(f.entries, sort, true);
        settle();
        benchsupport::saveShot(&f.list, QStringLiteral("files_%1").arg(QLatin1String(name)));
        f.list.verticalScrollBar()->setValue(f.list.verticalScrollBar()->maximum() / 2);
        settle();
        benchsupport::saveShot(&f.list, QStringLiteral("files_%1_scrolled").arg(QLatin1String(name)));
        // A third picture shows the last rows of the order.
        f.list.verticalScrollBar()->setValue(f.list.verticalScrollBar()->maximum());
        settle();
        benchsupport::saveShot(&f.list, QStringLiteral("files_%1_end").arg(QLatin1String(name)));
        // The same list serves all orders, so it goes back to the top for the next order's first
        // picture.
        f.list.verticalScrollBar()->setValue(0);
    }
}

} // namespace

// Manual time is used for all four, so the figures are those reported for the steps and building
// the fixtures stays out.
BENCHMARK(BM_FilesListOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_BareListOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_FilesListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(200));
BENCHMARK(BM_BareListScroll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(200));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        if (!benchsupport::shotsDir().isEmpty())
            saveShots();
        // Both medians are needed for a ratio. When a filter leaves one of the pair out its value
        // is 0, and the line is skipped instead of dividing by it.
        if (g.openMs > 0 && g.bareOpenMs > 0)
            std::printf("opening a folder of 25,000 entries (sorted, rows replaced, first screen painted): median %.2f ms;"
                        " bare QListView over QStringListModel of the names %.2f ms; list / bare: %.2f\n",
                        g.openMs, g.bareOpenMs, g.openMs / g.bareOpenMs);
        if (g.scrollMs > 0 && g.bareScrollMs > 0)
            std::printf("one page of scrolling in it: median %.2f ms (aim 16 ms); bare view %.2f ms; list / bare: %.2f\n",
                        g.scrollMs, g.bareScrollMs, g.scrollMs / g.bareScrollMs);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
