// Usage reports of a heavy day: 300 apps with hours, 2,000 hosts over 400
// sites, 20,000 visit times, 40 browsed sites.
//  - parseUsageDay of the day's object, as a ratio to QJsonDocument::fromJson
//    of the same bytes in the same run (aim: at most 1.5), and groupAppUsage
//    of its hosts and times against the same baseline;
//  - building and first painting the web history by hour for that day, and
//    the weekly tab's content over 14 such days, each from the call to the
//    window laid out and painted offscreen, as a ratio to a 16 ms frame
//    (aim: at most 1).

#include "bench/bench_runs.h"
#include "bench/bench_shots.h"
#include "bench/bench_support.h"
#include "app/kit/app_theme.h"
#include "app/reports/web_history_view.h"
#include "app/reports/weekly_usage.h"
#include "app/reports/weekly_usage_tab.h"
#include "app/service/usage_day.h"
#include "app/service/usage_sites.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAbstractScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using benchsupport::median;

// Pure arithmetic on the indices, so each run measures the same day. The key ends up only in the
// "day" field; the rest of the object does not depend on it.
QJsonObject heavyDay(const QString &key)
{
    QJsonObject apps;
    QJsonObject appHours;
    for (int a = 0; a < 300; ++a) {
        const QString name = QStringLiteral("app_%1.exe").arg(a);
        apps.insert(name, 5 + a % 50);
        QJsonObject hours;
        // Gives each app four hours, five apart and wrapping at midnight: app 22 gets 22, 3, 8 and
        // 13. Four steps of five never meet the same hour twice, so no insert overwrites an
        // earlier one.
        for (int h = a % 24, n = 0; n < 4; ++n, h = (h + 5) % 24)
            hours.insert(QString::number(h), 1 + (a + n) % 30);
        appHours.insert(name, hours);
    }
    QJsonObject domains;
    QJsonObject visits;
    QJsonArray browsed;
    for (int d = 0; d < 2000; ++d) {
        // The site number repeats every 400 hosts, so each site has five: site0 gets h0, h400,
        // h800, h1200 and h1600. That leaves groupAppUsage real merging to do.
        const QString host = QStringLiteral("h%1.site%2.com").arg(d).arg(d % 400);
        domains.insert(host, 1 + d % 9);
        QJsonArray times;
        // Visit times are minutes of the day, 0 to 1439. They are not always ascending: host 200
        // starts at 1400, and its next visit is 1497 % 1440 = 57.
        for (int t = 0; t < 10; ++t)
            times.append((d * 7 + t * 97) % 1440);
        visits.insert(host, times);
    }
    // These names match the first 40 of the 400 sites that the hosts above belong to, so the other
    // 360 sites have visits but are not listed as browsed.
    for (int s = 0; s < 40; ++s)
        browsed.append(QStringLiteral("site%1.com").arg(s));
    QJsonArray hourMin;
    // Every third hour is empty, so the day has gaps between its filled hours.
    for (int h = 0; h < 24; ++h)
        hourMin.append(h % 3 == 0 ? 0 : 40);
    return QJsonObject{{"day", key}, {"totalMin", 600}, {"apps", apps}, {"appHours", appHours}, {"domains", domains},
                       {"visits", visits}, {"browsed", browsed}, {"hourMin", hourMin}};
}

// Serialised once and shared by all benchmarks, so that parsing, grouping and the baseline work
// from the same bytes.
const QByteArray &heavyBytes()
{
    static const QByteArray bytes = QJsonDocument(heavyDay(QStringLiteral("2026-03-02"))).toJson(QJsonDocument::Compact);
    return bytes;
}

// Carries the medians from the benchmarks to the report in main. A field stays 0 when its
// benchmark did not run. fromJsonMs is also read by later benchmarks, which makes their order
// matter.
struct Results {
    double fromJsonMs = 0;
    double parseMs = 0;
    double webMs = 0;
    double weeklyMs = 0;
} g;

// Shows `make`'s widget, lets it lay out and paint, and times the whole.
template <typename Make>
double showAndPaint(Make make)
{
    // Started before make(), so building the widget counts as much as showing it.
    QElapsedTimer timer;
    timer.start();
    QWidget *widget = make();
    widget->resize(900, 1000);
    widget->show();
    // Delivers the events that show() and resize() left pending, among them layout requests. The
    // repaint after it paints at once instead of queuing an update, so painting is finished before
    // the clock is read.
    QApplication::processEvents();
    widget->repaint();
    // Read before the delete, so tearing the widget down is not part of the result.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    delete widget;
    // Objects released with deleteLater wait for the event loop, and processEvents alone does not
    // necessarily free them. Flushing them here keeps one iteration's leftovers out of the next
    // one's time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// Keeps its own samples because the ratios use a median, which one slow iteration barely moves,
// whereas the library reports a mean. The sample is taken while the document still exists, so
// freeing it is not counted.
void BM_FromJson(benchmark::State &state)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QJsonDocument doc = QJsonDocument::fromJson(heavyBytes());
        benchmark::DoNotOptimize(doc);
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    g.fromJsonMs = median(samples);
}

void BM_ParseUsageDay(benchmark::State &state)
{
    // Decoded once outside the loop, so the samples hold only the step from JSON object to
    // UsageDay.
    const QJsonObject object = QJsonDocument::fromJson(heavyBytes()).object();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        UsageDay day = parseUsageDay(QStringLiteral("2026-03-02"), object);
        benchmark::DoNotOptimize(day);
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    g.parseMs = median(samples);
    // Divides by the baseline that BM_FromJson stored. If that benchmark was filtered out, the
    // lower bound of 1e-9 avoids a division by zero and the ratio comes out absurdly large.
    state.counters["ratio_to_fromJson"] = g.parseMs / std::max(1e-9, g.fromJsonMs);
}

// Grouping the day's 2,000 hosts and their visit times into sites.
void BM_GroupAppUsage(benchmark::State &state)
{
    // Parsing happens before the loop, so only the grouping is timed.
    const UsageDay day = parseUsageDay(QStringLiteral("2026-03-02"), QJsonDocument::fromJson(heavyBytes()).object());
    const QString serviceHost = serviceHostName();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QList<SiteUsage> sites = groupAppUsage(day.domains, day.visits, serviceHost);
        benchmark::DoNotOptimize(sites);
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // This ratio appears only as a counter in the table; it is not kept in g, so the closing
    // report does not mention it.
    state.counters["ratio_to_fromJson"] = median(samples) / std::max(1e-9, g.fromJsonMs);
}

void BM_WebHistoryByHour(benchmark::State &state)
{
    WebHistoryInputs inputs;
    inputs.day = parseUsageDay(QStringLiteral("2026-03-02"), QJsonDocument::fromJson(heavyBytes()).object());
    inputs.selectedDay = QDate(2026, 3, 2);
    inputs.byHour = true;
    std::vector<double> samples;
    for (auto _ : state) {
        const double ms = showAndPaint([&] { return webHistoryView(inputs, nullptr); });
        // The library expects seconds, hence the division. Handing over the measured time leaves
        // the widget's deletion out of the reported figure too.
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    g.webMs = median(samples);
    state.counters["ratio_to_16ms"] = g.webMs / 16.0;
}

// A fixed date instead of the current one, so the 14 days always fall on the same weekdays: Monday
// 2 March to Sunday 15 March 2026, two full weeks.
const QDate kToday(2026, 3, 15);

QList<UsageDay> heavyWeeks()
{
    QList<UsageDay> days;
    const QJsonObject object = QJsonDocument::fromJson(heavyBytes()).object();
    // Runs from the oldest day to today: n = 13 gives 2 March and n = 0 gives 15 March. Each day
    // has the same content under its own date.
    for (int n = 13; n >= 0; --n)
        days.append(parseUsageDay(kToday.addDays(-n).toString(Qt::ISODate), object));
    return days;
}

// The blocked site3.com is among the sites heavyDay produces, so the policy has something to match
// in the usage.
ChildDevice heavyDevice()
{
    ChildDevice device;
    device.id = QStringLiteral("dev-pc");
    device.childName = QStringLiteral("Minh");
    device.policy.dailyLimitMin = 120;
    device.policy.web.enabled = true;
    device.policy.web.blockList = {QStringLiteral("site3.com")};
    return device;
}

// The sums alone, without widgets: what part of the tab is arithmetic.
void BM_WeeklySummary(benchmark::State &state)
{
    const QList<UsageDay> days = heavyWeeks();
    const ChildDevice device = heavyDevice();
    for (auto _ : state) {
        WeeklyUsage week = summarizeWeeklyUsage(days, kToday, device.policy);
        benchmark::DoNotOptimize(week);
    }
}

void BM_WeeklyTab(benchmark::State &state)
{
    const QDate today = kToday;
    const QList<UsageDay> days = heavyWeeks();
    const ChildDevice device = heavyDevice();
    std::vector<double> samples;
    for (auto _ : state) {
        // The callback for choosing a day does nothing, since no one clicks here. Device and days
        // are built outside the loop and reused, so a sample covers only the content widget.
        const double ms = showAndPaint([&] { return weeklyUsageContent(device, days, today, [](std::optional<QDate>) {}); });
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    g.weeklyMs = median(samples);
    state.counters["ratio_to_16ms"] = g.weeklyMs / 16.0;
}

// The two views at their heavy input, as painted (TLM_BENCH_SHOTS).
void saveShots()
{
    WebHistoryInputs inputs;
    inputs.day = parseUsageDay(QStringLiteral("2026-03-02"), QJsonDocument::fromJson(heavyBytes()).object());
    inputs.selectedDay = QDate(2026, 3, 2);
    // Four views: by hour and as a list, each with browsed sites only and with all hosts. The file
    // names follow, such as web_history_by_hour_all.
    for (const bool byHour : {true, false}) {
        for (const bool all : {false, true}) {
            inputs.byHour = byHour;
            inputs.showAllDomains = all;
            QWidget *view = webHistoryView(inputs, nullptr);
            view->resize(900, 1000);
            view->show();
            QApplication::processEvents();
            const QString name = QStringLiteral("web_history_%1_%2").arg(byHour ? "by_hour" : "list", all ? "all" : "browsed");
            benchsupport::saveShot(view, name);
            // Where the view has a scrolling list, a second picture is taken halfway down, to show
            // rows that the first one cannot. Events are processed again so that the new position
            // takes effect before saving.
            if (auto *list = view->findChild<QAbstractScrollArea *>(QStringLiteral("webHistory.list"))) {
                list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
                QApplication::processEvents();
                benchsupport::saveShot(view, name + QStringLiteral("_scrolled"));
            }
            delete view;
        }
    }
    const QList<UsageDay> days = heavyWeeks();
    QWidget *weekly = weeklyUsageContent(heavyDevice(), days, kToday, [](std::optional<QDate>) {});
    weekly->resize(900, 1000);
    weekly->show();
    QApplication::processEvents();
    benchsupport::saveShot(weekly, QStringLiteral("weekly_tab"));
    delete weekly;
}

} // namespace

// Registered first because benchmarks run in the order of registration, and the next two divide by
// the median this one stores.
BENCHMARK(BM_FromJson)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_ParseUsageDay)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
BENCHMARK(BM_GroupAppUsage)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(30));
// UseManualTime makes the library use the value from SetIterationTime. Without it the table would
// also count deleting the widget.
BENCHMARK(BM_WebHistoryByHour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchsupport::runs(10));
BENCHMARK(BM_WeeklySummary)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(10));
BENCHMARK(BM_WeeklyTab)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchsupport::runs(10));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.setUp = [] {
        // The app's style, fonts and style sheet: what the parent sees painted.
        applyAppTheme(Brightness::light);
        return true;
    };
    program.report = [] {
        // Pictures are saved only when a folder for them is set, and only after the benchmarks, so
        // they do not disturb the timings.
        if (!benchsupport::shotsDir().isEmpty())
            saveShots();
        std::printf("parseUsageDay / fromJson of the same bytes: %.2f (%.2f ms / %.2f ms; aim at most 1.5)\n",
                    g.parseMs / std::max(1e-9, g.fromJsonMs), g.parseMs, g.fromJsonMs);
        std::printf("web history by hour, built and painted / 16 ms frame: %.2f (%.2f ms; aim at most 1)\n", g.webMs / 16.0, g.webMs);
        std::printf("weekly tab over 14 days, built and painted / 16 ms frame: %.2f (%.2f ms; aim at most 1)\n", g.weeklyMs / 16.0,
                    g.weeklyMs);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
