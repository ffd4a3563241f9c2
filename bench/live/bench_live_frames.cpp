// Picture assembly of live sessions as ratios to baselines of the same run:
// a relayed picture (a 200 KB JPEG-sized payload in 200 Base64 chunks)
// against one QByteArray::fromBase64 of its text, with the memcpy ratio of
// that decode beside it, and a desktop picture (200 binary chunks) joined
// against a memcpy of its bytes; and 200 chunk texts of a real 200 KB JPEG
// to a decoded picture (aim: under one 60 Hz frame, 16 ms).
#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include "app/live/desktop_frame_assembler.h"
#include "app/live/relay_frame_assembler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// 204,800 bytes in 200 chunks make exactly 1,024 bytes each.
constexpr int kChunks = 200;
constexpr int kBytes = 200 * 1024;

const QByteArray &picture()
{
    // A fixed seed gives the same bytes in every run, and the static keeps one copy that the
    // chunks and both baselines share.
    static const QByteArray bytes = [] {
        QByteArray b(kBytes, '\0');
        QRandomGenerator gen(7);
        for (char &c : b)
            c = char(gen.bounded(256));
        return b;
    }();
    return bytes;
}

const QList<QVariantMap> &relayChunks()
{
    static const QList<QVariantMap> chunks = [] {
        const QString text = QString::fromLatin1(picture().toBase64());
        // Rounded up so that 200 chunks cover the whole text: 204,800 bytes become 273,068
        // characters, in steps of 1,366 with 1,234 left for the last chunk. 1,366 is not a
        // multiple of 4, so chunk borders fall inside Base64 groups and a chunk can't always be
        // decoded by itself.
        const qsizetype step = (text.size() + kChunks - 1) / kChunks;
        QList<QVariantMap> list;
        for (int i = 0; i < kChunks; ++i)
            list << QVariantMap{{"op", "f"}, {"id", 1}, {"i", i}, {"n", kChunks}, {"d", text.mid(i * step, step)}, {"w", 1280}, {"h", 720}};
        return list;
    }();
    return chunks;
}

const QList<QByteArray> &desktopChunks()
{
    static const QList<QByteArray> chunks = [] {
        QList<QByteArray> list;
        // Divides without remainder. With other constants a remainder would be cut off here,
        // because nothing rounds up as in the relay chunks.
        const qsizetype step = kBytes / kChunks;
        for (int i = 0; i < kChunks; ++i) {
            // Twelve bytes in front of the data, little-endian: a 32-bit 1 that is the same in
            // every chunk, then four 16-bit values for the index, the count, the width and the
            // height. Each message is 12 + 1,024 = 1,036 bytes.
            QByteArray m(12, '\0');
            auto *b = reinterpret_cast<uchar *>(m.data());
            qToLittleEndian<quint32>(1, b);
            qToLittleEndian<quint16>(quint16(i), b + 4);
            qToLittleEndian<quint16>(kChunks, b + 6);
            qToLittleEndian<quint16>(1280, b + 8);
            qToLittleEndian<quint16>(720, b + 10);
            list << m + picture().mid(i * step, step);
        }
        return list;
    }();
    return chunks;
}

// A desktop-like 1280 x 720 JPEG of about 200 KB, in 200 chunk texts.
const QList<QVariantMap> &jpegChunks()
{
    static const QList<QVariantMap> chunks = [] {
        QImage image(1280, 720, QImage::Format_RGB32);
        QRandomGenerator gen(11);
        // Smooth gradients with up to 39 levels of noise on red and green. The noise compresses
        // badly, which keeps the JPEG large; the fixed seed keeps it the same from run to run.
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x / 5 + int(gen.bounded(40))) % 256, (y / 3 + int(gen.bounded(40))) % 256, ((x + y) / 7) % 256);
        }
        QByteArray jpeg;
        // Tries qualities from 95 down to 10 in steps of 5 and keeps the first result of at most
        // 204,800 bytes. If none is small enough, the one at quality 10 is used.
        for (int quality = 95; quality > 5; quality -= 5) {
            jpeg.clear();
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", quality);
            if (jpeg.size() <= kBytes)
                break;
        }
        const QString text = QString::fromLatin1(jpeg.toBase64());
        const qsizetype step = (text.size() + kChunks - 1) / kChunks;
        QList<QVariantMap> list;
        for (int i = 0; i < kChunks; ++i)
            list << QVariantMap{{"op", "f"}, {"id", 1}, {"i", i}, {"n", kChunks}, {"d", text.mid(i * step, step)}, {"w", 1280}, {"h", 720}};
        std::printf("relay JPEG: %lld bytes\n", static_cast<long long>(jpeg.size()));
        return list;
    }();
    return chunks;
}

void BM_Memcpy(benchmark::State &state)
{
    // Allocated once outside the loop, so only the copy is timed. DoNotOptimize keeps the compiler
    // from dropping a copy that nothing reads.
    QByteArray out(kBytes, '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), picture().constData(), kBytes);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Base64Decode(benchmark::State &state)
{
    // Encoded before the loop, so the baseline is the decode alone, including the allocation of
    // its result.
    const QByteArray text = picture().toBase64();
    for (auto _ : state)
        benchmark::DoNotOptimize(QByteArray::fromBase64(text));
}

void BM_RelayPicture(benchmark::State &state)
{
    const auto &chunks = relayChunks();
    for (auto _ : state) {
        // A new assembler for each iteration, because the chunks carry the same id every time and
        // must not meet the state of the round before. Whatever it sends through the callback is
        // dropped.
        RelayFrameAssembler a([](const QVariantMap &) {});
        for (const QVariantMap &c : chunks)
            a.acceptRelayMessage(c);
        benchmark::DoNotOptimize(a.lastFrame());
    }
}

void BM_RelayJpegToImage(benchmark::State &state)
{
    const auto &chunks = jpegChunks();
    for (auto _ : state) {
        RelayFrameAssembler a([](const QVariantMap &) {});
        for (const QVariantMap &c : chunks)
            a.acceptRelayMessage(c);
        // An incomplete picture and one that can't be decoded both end up as a null image, so
        // either stops the benchmark with an error instead of giving a time that is too good.
        const QImage image = a.lastFrame() ? QImage::fromData(*a.lastFrame()) : QImage();
        if (image.isNull())
            state.SkipWithError("the JPEG did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_DesktopJoin(benchmark::State &state)
{
    const auto &chunks = desktopChunks();
    for (auto _ : state) {
        // New for each iteration for the same reason as in the relay benchmarks: the number in the
        // header never changes.
        DesktopFrameAssembler d;
        for (const QByteArray &c : chunks)
            d.assembleDesktopFrame(c);
        benchmark::DoNotOptimize(d.lastPicture());
    }
}

// The fastest repetition is the one least disturbed by the rest of the machine. The list must not
// be empty, since the result of min_element is dereferenced.
double fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

// The statistic's name "min" is what RatioReporter looks for, and the function names are its keys,
// so a change here has to be made there too.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond)->Repetitions(benchsupport::runs(9))->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMicrosecond)->Repetitions(benchsupport::runs(9))->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RelayPicture)->Unit(benchmark::kMicrosecond)->Repetitions(benchsupport::runs(9))->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_RelayJpegToImage)->Unit(benchmark::kMicrosecond)->Repetitions(benchsupport::runs(9))->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_DesktopJoin)->Unit(benchmark::kMicrosecond)->Repetitions(benchsupport::runs(9))->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);

// Prints the usual console table and collects the fastest time of each benchmark on the way, then
// prints the ratios once everything has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" && !run.error_occurred)
                m_fastest[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A benchmark that did not run or failed has no entry, and the lookup then gives 0.
        // Without both baselines there is nothing to divide by, so no ratio is printed.
        const double copy = m_fastest["BM_Memcpy"], decode = m_fastest["BM_Base64Decode"];
        const double relay = m_fastest["BM_RelayPicture"], desktop = m_fastest["BM_DesktopJoin"];
        if (copy <= 0 || decode <= 0)
            return;
        std::printf("ratio relay picture / one Base64 decode: %.2f (aim <= 1.5; %.0f us, 200 chunks of a 200 KB picture)\n",
                    relay / decode, relay);
        std::printf("ratio Base64 decode / memcpy: %.0f\n", decode / copy);
        std::printf("ratio desktop join / memcpy: %.2f (aim <= 3)\n", desktop / copy);
        // Taken in microseconds and printed in milliseconds: 12,500 gives 12.50.
        const double image = m_fastest["BM_RelayJpegToImage"];
        if (image > 0)
            std::printf("200 chunk texts to a decoded 1280 x 720 picture: %.2f ms (aim < 16)\n", image / 1000);
    }

private:
    std::map<std::string, double> m_fastest;
};

} // namespace

int main(int argc, char **argv)
{
    RatioReporter reporter;
    benchsupport::BenchProgram program;
    program.app = benchsupport::BenchProgram::App::core;
    // Builds the inputs up front. They are made at first use, so otherwise the first iteration to
    // touch them could pay for up to 18 JPEG encodings.
    program.setUp = [] {
        relayChunks();
        desktopChunks();
        jpegChunks();
        return true;
    };
    program.reporter = &reporter;
    return benchsupport::runBenchmarks(argc, argv, program);
}
