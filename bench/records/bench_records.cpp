// Cost of reading a family snapshot into records, as a ratio to the cost of
// decoding its JSON alone. The snapshot holds 1,000 devices, each with a
// status and a policy of the size a real family reply carries. The records
// are read as the app reads a family reply: its bytes by FlatJson, then the
// devices by the family reply's reader.

#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include "app/service/family_reply.h"
#include "app/service/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Sizes the generated snapshot and serves as the expected count in decodeAndRead, so changing it
// keeps the two in step. It must stay above zero, because the check there looks at the last
// device.
constexpr int deviceCount = 1000;

// Counts minutes from a fixed UTC midnight, so the text is the same in every run and time zone:
// iso(61) gives 2026-05-01T01:01:00.000Z. The 60LL makes the product 64-bit before it reaches
// addSecs.
QString iso(int minute)
{
    return QDateTime(QDate(2026, 5, 1), QTime(0, 0), Qt::UTC).addSecs(minute * 60LL).toString(Qt::ISODateWithMs);
}

// Ids and display names repeat from device to device; only the process name varies, over seven
// variants. Device 9, app 2 gets "app2_2.exe", since 9 % 7 is 2.
QJsonArray apps(int device, int count, bool withProcess)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i) {
        QJsonObject o{{"id", QStringLiteral("com.vendor.app%1").arg(i)}, {"name", QStringLiteral("App %1").arg(i)}};
        if (withProcess)
            o.insert("process", QStringLiteral("app%1_%2.exe").arg(i).arg(device % 7));
        a.append(o);
    }
    return a;
}

// All variation comes from d, so a given device has the same status in every run. Device 5 is
// locked with reason "schedule" and has 35 minutes left; device 7 is unlocked and its reason is a
// JSON null, so the reader meets both forms of the field.
QJsonObject status(int d)
{
    // Keys are the ids that apps() produces for its first eight entries, with minutes rising from
    // 5 to 54 in steps of 7.
    QJsonObject top;
    for (int i = 0; i < 8; ++i)
        top.insert(QStringLiteral("com.vendor.app%1").arg(i), 5 + i * 7);
    // The 40 installed apps are what decodeAndRead expects of the last device. Change that number
    // in both places, or every read counts as failed.
    return QJsonObject{
        {"lastSeen", iso(d)},
        {"locked", d % 5 == 0},
        {"lockReason", d % 5 == 0 ? QJsonValue("schedule") : QJsonValue()},
        {"remainingMin", 30 + d % 90},
        {"agentVersion", "3.4.1"},
        {"appVersion", "3.4.1"},
        {"lastCommandId", QStringLiteral("cmd-%1").arg(d)},
        {"pausedUntil", QJsonValue()},
        {"todayMin", 42 + d % 60},
        {"todayTopApps", top},
        {"runningApps", apps(d, 5, true)},
        {"installedApps", apps(d, 40, true)},
        {"installedSig", QStringLiteral("sig-%1").arg(d)},
        {"uiClosedAt", iso(d + 3)},
        {"warnings", QJsonArray{"accessibilityOff"}},
        {"features", QJsonArray{"quickBlock", "call", "shots", "remote", "noInstall", "siteApps"}},
        {"inUse", true},
        {"connected", true},
        {"power", "on"},
        {"model", "Laptop 14"},
        {"deviceModel", "Laptop 14"},
        {"osVersion", "11"},
        {"formFactor", "laptop"},
        {"shotsState", "on"},
        {"hw", QJsonObject{{"camera", true}, {"mic", true}, {"speaker", true}, {"gps", false}}},
        {"perms", QJsonObject{{"usage", true}, {"accessibility", true}, {"overlay", true}, {"location", false},
                              {"notifications", true}, {"battery", true}}},
        {"installBlocked", QJsonArray{QJsonObject{{"name", "Game X"}, {"id", "com.game.x"}, {"at", iso(d + 5)}}}},
    };
}

// Takes minutes since midnight: slot(16 * 60, 18 * 60) becomes start "16:00" and end "18:00", on
// days 1 to 5.
QJsonObject slot(int from, int to)
{
    // Pads hours and minutes to two digits, so 7 * 60 reads "07:00" and not "7:0".
    const auto hm = [](int m) { return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0')); };
    return QJsonObject{{"days", QJsonArray{1, 2, 3, 4, 5}}, {"start", hm(from)}, {"end", hm(to)}};
}

// Nearly constant across devices: only the daily limit (120 to 179 minutes) and the install
// block's start time depend on d. The bulk lies in nested objects and arrays, which cost the
// reader more than flat fields.
QJsonObject policy(int d)
{
    // Five limits of 30, 45, 60, 75 and 90 minutes, keyed by the same ids as the installed apps.
    QJsonObject limits;
    for (int i = 0; i < 5; ++i)
        limits.insert(QStringLiteral("com.vendor.app%1").arg(i), 30 + i * 15);
    // decodeAndRead expects exactly these three rules on the last device. Each one ends at an
    // earlier clock time than it starts, 21:00 to 06:30, and only the first has the action "lock".
    QJsonArray schedules;
    for (int i = 0; i < 3; ++i)
        schedules.append(QJsonObject{{"id", QStringLiteral("s%1").arg(i)}, {"label", QStringLiteral("Rule %1").arg(i)},
                                     {"days", QJsonArray{1, 2, 3, 4, 5, 6, 7}}, {"start", "21:00"}, {"end", "06:30"},
                                     {"action", i == 0 ? "lock" : "noInternet"}, {"enabled", true}});
    QJsonArray custom;
    for (int i = 0; i < 2; ++i)
        custom.append(QJsonObject{{"id", QStringLiteral("custom%1").arg(i)}, {"name", QStringLiteral("Custom %1").arg(i)},
                                  {"isGame", true}, {"isUnfilteredBrowser", false},
                                  {"windowsProcesses", QJsonArray{QStringLiteral("custom%1.exe").arg(i)}},
                                  {"androidPackages", QJsonArray{}}, {"macApps", QJsonArray{}},
                                  {"domains", QJsonArray{QStringLiteral("custom%1.example").arg(i)}}});
    return QJsonObject{
        {"dailyLimitMin", 120 + d % 60},
        {"bonusMin", 0},
        {"bonusDate", QJsonValue()},
        {"lockedNow", false},
        {"apps", QJsonObject{{"enabled", true},
                             {"blockedApps", QJsonArray{"com.vendor.app1", "com.vendor.app2", "com.vendor.app3",
                                                        "com.vendor.app4", "com.vendor.app5"}},
                             {"customApps", custom}}},
        {"web", QJsonObject{{"enabled", true}, {"level", "moderate"},
                            {"customCategories", QJsonArray{"adult", "gambling", "violence"}},
                            {"blockList", QJsonArray{"a.example", "b.example", "c.example", "d.example", "e.example"}},
                            {"allowList", QJsonArray{"school.example", "library.example", "wiki.example"}},
                            {"forceSafeSearch", true}, {"blockOtherBrowsers", true},
                            {"siteLimits", QJsonObject{{"video.example", 60}}}, {"blockShorts", true}}},
        {"appLimits", limits},
        {"appWindows", QJsonObject{{"com.vendor.app1", QJsonArray{slot(16 * 60, 18 * 60)}},
                                   {"com.vendor.app2", QJsonArray{slot(7 * 60, 8 * 60), slot(19 * 60, 20 * 60)}}}},
        {"schedules", schedules},
        {"screenshots", QJsonObject{{"enabled", true}, {"intervalSec", 300}, {"retentionDays", 7}}},
        {"weeklyLimitsMin", QJsonObject{{"1", 120}, {"2", 120}, {"3", 120}, {"4", 120}, {"5", 120}, {"6", 180},
                                        {"7", 180}}},
        {"pcPassword", QJsonObject{{"salt", "c2FsdHNhbHQ="}, {"hash", "aGGbpUkym8kjUIRz"}, {"iterations", 60000}}},
        {"language", "vi"},
        {"location", QJsonObject{{"enabled", true}}},
        {"notify", QJsonObject{{"powerOn", false}, {"powerOff", true}}},
        {"install", QJsonObject{{"block", true}, {"since", iso(d)}, {"allowApps", QJsonArray{"com.school.app"}}}},
    };
}

// Three neighbouring devices share a child name, as d / 3 rounds down: devices 3, 4 and 5 all
// belong to "Child 1". Every fourth device is an Android one. Ids are padded to five digits, so
// device 42 is "dev-00042".
QByteArray snapshot()
{
    QJsonArray devices;
    for (int d = 0; d < deviceCount; ++d) {
        devices.append(QJsonObject{
            {"id", QStringLiteral("dev-%1").arg(d, 5, 10, QChar('0'))},
            {"name", QStringLiteral("Device %1").arg(d)},
            {"childName", QStringLiteral("Child %1").arg(d / 3)},
            {"platform", d % 4 == 0 ? "android" : "windows"},
            {"familyId", "fam-1"},
            {"command", QJsonObject{{"id", QStringLiteral("cmd-%1").arg(d)}, {"type", "restart"}, {"createdAt", iso(d)}}},
            {"status", status(d)},
            {"policy", policy(d)},
        });
    }
    // The compact form has no indentation, so the byte count behind the throughput figures covers
    // content and not white space.
    return QJsonDocument(QJsonObject{{"familyId", "fam-1"}, {"role", "owner"}, {"devices", devices}})
        .toJson(QJsonDocument::Compact);
}

// Built on the first call and kept until the program ends. Both benchmarks read this one buffer,
// which is what makes their times comparable; the returned reference stays valid throughout.
const QByteArray &bytes()
{
    static const QByteArray data = snapshot();
    return data;
}

// The baseline of the ratio. The document is destroyed on return, so freeing it is part of the
// measured time, just as freeing the records is in decodeAndRead. DoNotOptimize stops the compiler
// from dropping a result that nobody reads.
void decodeOnly()
{
    QJsonDocument doc = QJsonDocument::fromJson(bytes());
    benchmark::DoNotOptimize(doc);
}

// Decodes, reads the devices and checks the outcome, all inside the timed loop. Returns false when
// the bytes cannot be read or when the records lack the expected shape.
bool decodeAndRead()
{
    const std::optional<FlatJson> json = FlatJson::read(bytes());
    if (!json)
        return false;
    // A new state for each call, so every iteration fills an empty device list and the size check
    // sees this read alone.
    FamilyState state;
    readFamilyDevices(state, json->root().toObject());
    const QList<ChildDevice> &devices = state.devices;
    benchmark::DoNotOptimize(devices);
    // The size is compared first, so back() is never reached on an empty list. Looking at the last
    // device shows that reading went through to the end, and the two nested counts show that its
    // status and policy were filled.
    return devices.size() == deviceCount && devices.back().status.installedApps.size() == 40
        && devices.back().policy.schedules.size() == 3;
}

void BM_JsonDecodeOnly(benchmark::State &state)
{
    for (auto _ : state)
        decodeOnly();
    // Total bytes over all iterations, from which the library derives bytes per second. The cast
    // makes the multiplication 64-bit.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes().size());
}

void BM_JsonDecodeAndRecords(benchmark::State &state)
{
    for (auto _ : state) {
        // A short or failed read would be faster than a full one, so it is reported as an error
        // and not as a good time.
        if (!decodeAndRead())
            state.SkipWithError("snapshot not read as expected");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes().size());
}

// Receives one time per repetition, so {4.2, 3.9, 4.5} gives 3.9. The empty case is handled first
// because min_element would then return the end iterator, which must not be dereferenced.
double fastest(const std::vector<double> &times)
{
    return times.empty() ? 0.0 : *std::min_element(times.begin(), times.end());
}

// Each in its own loop, so that each pays for what it leaves to the allocator
// (glibc consolidates the records' freed chunks at the next large
// allocation). Repeated; the fastest repetition of each goes into the ratio,
// as load from other processes only ever slows a run down.
BENCHMARK(BM_JsonDecodeOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(benchsupport::runs(9))
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);
// Unit, repetitions and statistic must match the baseline above, as the final line divides one
// "min" by the other. Reporting aggregates only hides the single repetitions but still passes the
// "min" rows to the reporter.
BENCHMARK(BM_JsonDecodeAndRecords)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(benchsupport::runs(9))
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

// Console output plus the ratio of the fastest repetitions as a final line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Picks the wanted figures out of each batch of results, then hands the whole batch to the
    // base class, without which the console table would not appear.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // "min" is the name given to ComputeStatistics at registration; renaming it there
            // alone would leave the map empty. The key is the bare function name, without the
            // suffixes the library adds for options such as repetitions.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred)
                m_fastest[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints after the base class has finished, so the ratio comes last. A command-line filter can
    // leave out either benchmark; then no ratio is printed. The test for a positive baseline
    // guards the division.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto a = m_fastest.find("BM_JsonDecodeOnly");
        const auto b = m_fastest.find("BM_JsonDecodeAndRecords");
        if (a != m_fastest.end() && b != m_fastest.end() && a->second > 0)
            std::printf("ratio (decode + records) / decode: %.2f (fastest of 9: %.1f ms / %.1f ms; %lld bytes, %d devices)\n",
                        b->second / a->second, b->second, a->second, static_cast<long long>(bytes().size()),
                        deviceCount);
    }

private:
    std::map<std::string, double> m_fastest;
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::none;
    // Fills the buffer up front, so that generating 1,000 devices does not land in the first timed
    // iteration.
    program.setUp = [] {
        bytes();
        return true;
    };
    // Only the address is handed over. The reporter is a local of main, so it outlives the
    // runBenchmarks call that uses it.
    program.reporter = &reporter;
    return benchsupport::runBenchmarks(argc, argv, program);
}
