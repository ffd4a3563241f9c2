// Encoding and decoding a 1 MiB mixed message with the standard codec,
// each printed as a ratio to a plain copy of the same bytes.
#include "bench/bench_support.h"
#include "engine/standard_message_codec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace {

// Records as a list of maps, each with every kind of value: integers, a
// double, a flag, null, texts, a list, typed number lists and a byte
// payload of `payloadSize` bytes, until the message reaches 1 MiB.
EncodableValue mixedMessage(int payloadSize)
{
    const int numbers = payloadSize / 48;
    EncodableList records;
    qsizetype size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        Float64List samples(size_t(numbers), 0.0);
        Int32List counts(size_t(numbers), 0);
        for (int k = 0; k < numbers; ++k) {
            samples[size_t(k)] = i * 0.5 + k;
            counts[size_t(k)] = i * k;
        }
        EncodableValue record = EncodableMap{
            {"id", std::int64_t(i) << 33},
            {"index", i},
            {"name", QStringLiteral("device %1 — Zoë's tablet").arg(i)},
            {"score", i / 7.0},
            {"online", i % 2 == 0},
            {"note", nullptr},
            {"tags", EncodableList{"school", "evening", QStringLiteral("group-%1").arg(i % 5)}},
            {"samples", samples},
            {"counts", counts},
            {"payload", QByteArray(payloadSize, char(i))},
        };
        size += StandardMessageCodec::encodeMessage(record).size();
        records.push_back(std::move(record));
    }
    return EncodableValue(std::move(records));
}

// The headline message: records of about 16 KiB (12 KiB payload, 256
// numbers in each typed list), some 66 of them. "Small records" (2 KiB
// payload, about 2.7 KiB each, some 380 of them) shows the cost per value.
constexpr int kRecordPayload = 12288;
constexpr int kSmallRecordPayload = 2048;

const EncodableValue &message(int payloadSize)
{
    static std::map<int, EncodableValue> values;
    auto it = values.find(payloadSize);
    if (it == values.end())
        it = values.emplace(payloadSize, mixedMessage(payloadSize)).first;
    return it->second;
}

const QByteArray &encoded(int payloadSize = kRecordPayload)
{
    static std::map<int, QByteArray> bytes;
    auto it = bytes.find(payloadSize);
    if (it == bytes.end())
        it = bytes.emplace(payloadSize, StandardMessageCodec::encodeMessage(message(payloadSize))).first;
    return it->second;
}

void BM_Memcpy(benchmark::State &state)
{
    const QByteArray &source = encoded();
    QByteArray target(source.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), source.constData(), size_t(source.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * source.size());
}
BENCHMARK(BM_Memcpy);

void BM_Encode(benchmark::State &state)
{
    const int payload = int(state.range(0));
    const EncodableValue &value = message(payload);
    for (auto _ : state) {
        QByteArray bytes = StandardMessageCodec::encodeMessage(value);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * encoded(payload).size());
}
BENCHMARK(BM_Encode)->Arg(kRecordPayload)->Arg(kSmallRecordPayload);

void BM_Decode(benchmark::State &state)
{
    const QByteArray &bytes = encoded(int(state.range(0)));
    for (auto _ : state) {
        auto decoded = StandardMessageCodec::decodeMessage(bytes);
        benchmark::DoNotOptimize(decoded.value);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Decode)->Arg(kRecordPayload)->Arg(kSmallRecordPayload);

// Prints the usual table and keeps each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::none;
    program.reporter = &reporter;
    program.report = [&] {
        // With --benchmark_repetitions the medians are compared.
        const bool medians = reporter.times.count("BM_Memcpy_median") > 0;
        const std::string suffix = medians ? "_median" : "";
        const double baseline = reporter.times["BM_Memcpy" + suffix];
        std::cout << "message: " << encoded().size() << " bytes (small records: " << encoded(kSmallRecordPayload).size()
                  << " bytes); baseline: memcpy of the message's bytes" << (medians ? ", medians" : "") << "\n";
        if (baseline > 0) {
            for (const auto &[name, time] : reporter.times) {
                const bool wanted = !medians || name.ends_with("_median");
                if (wanted && name.rfind("BM_Memcpy", 0) != 0)
                    std::cout << name << " / memcpy: " << time / baseline << "x\n";
            }
        }
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
