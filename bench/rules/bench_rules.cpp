// 1. The blocked-domain set of a filter with 500 block and 200 allow
//    entries, then 5,000 visited hosts marked blocked or not: the walk over
//    each host's parent domains in the set, against matching every host
//    with every domain (domainMatches).
// 2. One switch on a web filter page with 200 block-list chips and 50 site
//    rows, brought up to date in place, against building the page anew.
#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "bench/rules/bench_app_list.h"
#include "app/rules/web_filter_screen.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "app/service/web_filter_rules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::settle;

// Four benchmarks share this struct: each takes one sample per iteration and leaves the median, in
// milliseconds, in its own field. The report set up in main then turns the fields into two
// comparisons, walk against all pairs and switch against rebuild. A field still at zero means its
// benchmark left no result, and the comparison that needs it is not printed. BM_WalkOverSet must
// run before BM_AllPairs, because the second checks its own count against the blocked count the
// first stored.
struct Results {
    double walkMs = 0;
    double pairsMs = 0;
    double switchMs = 0;
    double buildMs = 0;
    int blocked = 0;
} g;

// The block entries are full URLs with scheme, www and path, while the hosts tested later are bare
// names, so the two forms have to be reduced to one before they can match.
DevicePolicy bigFilter()
{
    DevicePolicy p;
    p.web.enabled = true;
    p.web.level = WebFilterLevel::strict;
    for (int i = 0; i < 500; ++i)
        p.web.blockList << QStringLiteral("https://www.site%1.example/path").arg(i);
    // i * 2 gives the even numbers 0 to 398, so each allow entry is a subdomain of a site that is
    // also on the block list.
    for (int i = 0; i < 200; ++i)
        p.web.allowList << QStringLiteral("sub.site%1.example").arg(i * 2);
    return p;
}

QStringList visitedHosts()
{
    QStringList hosts;
    for (int i = 0; i < 5000; ++i) {
        switch (i % 4) {
        case 0: hosts << QStringLiteral("cdn%1.site%2.example").arg(i).arg(i % 700); break;
        case 1: hosts << QStringLiteral("sub.site%1.example").arg(i % 500); break;
        case 2: hosts << QStringLiteral("www.other%1.test").arg(i); break;
        default: hosts << QStringLiteral("m.youtube.com"); break;
        }
    }
    return hosts;
}

void BM_WalkOverSet(benchmark::State &state)
{
    const DevicePolicy policy = bigFilter();
    const QStringList hosts = visitedHosts();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Building the set is timed here and in BM_AllPairs alike, so both figures carry the same
        // set-up cost and differ by the matching.
        const QSet<QString> blocked = effectiveBlockedDomains(policy, {});
        int n = 0;
        for (const QString &h : hosts)
            n += isHostBlocked(blocked, normalizeDomain(h));
        benchmark::DoNotOptimize(n);
        g.blocked = n;
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        // The benchmark library expects seconds: 5,000,000 ns is stored as 5 ms and passed on as
        // 0.005.
        state.SetIterationTime(samples.back() / 1000.0);
    }
    g.walkMs = median(samples);
}

void BM_AllPairs(benchmark::State &state)
{
    const DevicePolicy policy = bigFilter();
    const QStringList hosts = visitedHosts();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QSet<QString> blocked = effectiveBlockedDomains(policy, {});
        int n = 0;
        for (const QString &h : hosts) {
            for (const QString &d : blocked) {
                if (domainMatches(h, d)) {
                    ++n;
                    // Stopping at the first match counts a host once even when several domains
                    // cover it; otherwise n could not be compared with the walk's count. A host
                    // that matches nothing is tried against the whole set.
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(n);
        if (n != g.blocked)
            state.SkipWithError("the walk and the scan disagree");
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(samples.back() / 1000.0);
    }
    g.pairsMs = median(samples);
}

// A web filter page of a device with 200 blocked sites and 50 site rules.
struct PageFixture {
    // The session is built on the client, so the client is declared first and destroyed last.
    ServiceClient client{[]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("bench"); }};
    SignedInSession session{client};
    WebFilterScreen *page = nullptr;

    PageFixture()
    {
        ChildDevice d;
        d.id = QStringLiteral("dev-bench");
        d.name = QStringLiteral("Bench PC");
        d.platform = DevicePlatform::windows;
        d.policy.web.enabled = true;
        for (int i = 0; i < 200; ++i)
            d.policy.web.blockList << QStringLiteral("blocked%1.example").arg(i);
        for (int i = 0; i < 50; ++i)
            d.policy.web.siteLimits.insert(QStringLiteral("limited%1.example").arg(i), 30 + i);
        // The device goes into the store before the page is built on the same session.
        session.store().upsertDevice(d);
        page = new WebFilterScreen(session, d);
        page->resize(900, 1200);
        page->show();
        // Handles the events of the first showing here, outside the timed loops.
        QApplication::processEvents();
    }
    ~PageFixture()
    {
        // The page was built on the session, so it goes before the session closes.
        delete page;
        session.close();
    }
};

void BM_SwitchInPlace(benchmark::State &state)
{
    PageFixture f;
    auto *shorts = f.page->findChild<QAbstractButton *>(QStringLiteral("video.shorts"));
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        shorts->click();
        settle();
        // repaint() paints at once instead of queuing the work, so the painting falls inside the
        // sample.
        f.page->repaint();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(samples.back() / 1000.0);
    }
    g.switchMs = median(samples);
    // Counts nested widgets at every depth, which shows how large the measured page is.
    state.counters["page_widgets"] = double(f.page->findChildren<QWidget *>().size());
}

void BM_BuildPageAnew(benchmark::State &state)
{
    PageFixture f;
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Rebuilds the same page object each time, so creating the fixture and its window stays
        // out of the figure.
        f.page->rebuild();
        settle();
        f.page->repaint();
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
        state.SetIterationTime(samples.back() / 1000.0);
    }
    g.buildMs = median(samples);
}

} // namespace

// Manual time makes the library report the values given to SetIterationTime. This registration
// stays ahead of BM_AllPairs, which needs its count.
BENCHMARK(BM_WalkOverSet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_AllPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(3));
BENCHMARK(BM_SwitchInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(100));
BENCHMARK(BM_BuildPageAnew)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        // Requiring both medians also keeps the ratio from dividing by zero when only some
        // benchmarks were selected.
        if (g.walkMs > 0 && g.pairsMs > 0)
            std::printf("blocked domains of 500 block / 200 allow entries and 5,000 hosts (%d blocked): walk %.2f ms (aim 16 ms),"
                        " all pairs %.1f ms; all pairs / walk: %.1f (aim at least 20)\n",
                        g.blocked, g.walkMs, g.pairsMs, g.pairsMs / g.walkMs);
        if (g.switchMs > 0 && g.buildMs > 0)
            std::printf("one switch on a page of 200 chips and 50 site rows: median %.2f ms (aim 16 ms);"
                        " building the page anew %.2f ms; switch / build: %.2f\n",
                        g.switchMs, g.buildMs, g.switchMs / g.buildMs);
        printAppListResults();
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
