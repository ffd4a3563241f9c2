// Screenshots of a child's screen, 1920 x 1080 JPEG:
//  - a thumbnail decoded 400 wide while reading (decodeThumbnail), as a
//    ratio to a full decode followed by scaling to 400 wide in the same run
//    (aim: at most 0.35);
//  - scrolling the hour list of a day of 1,440 screenshots from top to
//    bottom, one step a frame: the median frame (scroll and repaint) as a
//    ratio to a 16 ms frame (aim: at most 0.5);
//    beside it, the same bytes' entropy decoding alone (every coefficient
//    read, nothing transformed or coloured) as a ratio to the same full
//    decode: the part of the work that no reader of these bytes can leave
//    out at any output size, since JPEG's coefficients are read in order;
//  - paging the full-size viewer to a neighbour that is already fetched:
//    the slowest frame of the paging (its events and the repaint) as a
//    ratio to a 16 ms frame (aim: at most 1).

#include "bench/bench_runs.h"
#include "bench/bench_support.h"
#include "app/reports/screenshot_hour_list.h"
#include "app/reports/screenshot_image_cache.h"
#include "app/reports/screenshot_viewer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <csetjmp>
#include <jpeglib.h>

#include <algorithm>
#include <vector>

namespace {

using benchsupport::median;

// A screen-like picture: bands of colour, text and fine lines.
const QByteArray &screenJpeg()
{
    static const QByteArray bytes = [] {
        QImage image(1920, 1080, QImage::Format_RGB32);
        QPainter p(&image);
        for (int y = 0; y < 1080; y += 40)
            p.fillRect(0, y, 1920, 40, QColor::fromHsv((y / 40 * 23) % 360, 60, 230));
        p.setPen(Qt::black);
        for (int y = 20; y < 1080; y += 24)
            p.drawText(30, y, QStringLiteral("Homework — chapter %1, exercise %2, notes and links").arg(y).arg(y % 7));
        for (int x = 0; x < 1920; x += 9)
            p.drawLine(x, 900, x + 40, 1080);
        p.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 80);
        return out;
    }();
    return bytes;
}

struct Results {
    double fullMs = 0;
    double scaledMs = 0;
    double entropyMs = 0;
} g;

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Reads every DCT coefficient of the picture and nothing more.
bool readCoefficientsOnly(const QByteArray &bytes)
{
    jpeg_decompress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegFailure *>(common->err)->jump, 1);
    };
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr *coefficients = jpeg_read_coefficients(&info);
    benchmark::DoNotOptimize(coefficients);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return coefficients != nullptr;
}

void BM_FullDecodeThenScale(benchmark::State &state)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QImage small = decodeScreenshot(screenJpeg()).scaledToWidth(400, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(small);
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    g.fullMs = median(samples);
}

void BM_DecodeThumbnail(benchmark::State &state)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QImage small = decodeThumbnail(screenJpeg());
        benchmark::DoNotOptimize(small);
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    g.scaledMs = median(samples);
    state.counters["ratio_to_full_decode"] = g.scaledMs / std::max(1e-9, g.fullMs);
}

void BM_EntropyDecodeOnly(benchmark::State &state)
{
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!readCoefficientsOnly(screenJpeg()))
            state.SkipWithError("the picture did not decode");
        samples.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    g.entropyMs = median(samples);
    state.counters["ratio_to_full_decode"] = g.entropyMs / std::max(1e-9, g.fullMs);
}

QList<ScreenshotEntry> fullDay()
{
    QList<ScreenshotEntry> shots;
    const QDateTime start(QDate(2026, 3, 2), QTime(0, 0));
    for (int i = 0; i < 1440; ++i)
        shots.append({i + 1, start.addSecs(qint64(i) * 60)});
    return shots;
}

void BM_ScrollFullDay(benchmark::State &state)
{
    const QImage thumb = decodeThumbnail(screenJpeg());
    const QList<ScreenshotEntry> shots = fullDay();
    std::vector<double> frames;
    for (auto _ : state) {
        // Thumbnails answer at once, as from a warm cache.
        ScreenshotHourList list(shots, 60, [thumb](qint64, std::function<void(QImage)> done) { done(thumb); },
                                [](QList<ScreenshotEntry>, int) {});
        list.resize(1000, 800);
        list.show();
        benchsupport::settle();
        QScrollBar *bar = list.scrollArea()->verticalScrollBar();
        QWidget *viewport = list.scrollArea()->viewport();
        for (int value = 0; value <= bar->maximum(); value += 240) {
            QElapsedTimer t;
            t.start();
            bar->setValue(value);
            viewport->repaint();
            frames.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        state.SetIterationTime(median(frames) / 1000.0);
    }
    state.counters["ratio_to_16ms"] = median(frames) / 16.0;
}

QCoro::Task<QByteArray> readyBytes()
{
    co_return screenJpeg();
}

void BM_PageToFetchedNeighbour(benchmark::State &state)
{
    QList<ScreenshotEntry> shots = fullDay().mid(0, 12);
    std::reverse(shots.begin(), shots.end());
    std::vector<double> worst;
    for (auto _ : state) {
        ScreenshotViewer viewer(shots, 3, [](qint64) { return readyBytes(); });
        viewer.resize(1280, 800);
        viewer.show();
        // The shown image and its neighbours fetched and decoded.
        for (int i = 0; i < 200 && !viewer.cache().contains(shots.at(5).id); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        benchsupport::settle();
        auto *pager = viewer.findChild<QWidget *>(QStringLiteral("screenshotViewer.pager"));
        double slowest = 0;
        viewer.showShotAt(4);
        // Each frame of the paging: what the event loop does in it (the
        // page change, the next neighbour's fetch) and the repaint.
        while (viewer.isPaging()) {
            QElapsedTimer t;
            t.start();
            QApplication::processEvents(QEventLoop::AllEvents, 16);
            pager->repaint();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (viewer.isPaging())
                slowest = std::max(slowest, ms);
            QThread::msleep(std::max(0, 16 - int(ms)));
        }
        worst.push_back(slowest);
        state.SetIterationTime(slowest / 1000.0);
    }
    state.counters["ratio_to_16ms"] = median(worst) / 16.0;
}

} // namespace

BENCHMARK(BM_FullDecodeThenScale)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));
BENCHMARK(BM_DecodeThumbnail)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));
BENCHMARK(BM_EntropyDecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));
BENCHMARK(BM_ScrollFullDay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchsupport::runs(3));
BENCHMARK(BM_PageToFetchedNeighbour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchsupport::runs(5));

int main(int argc, char **argv)
{
    benchsupport::BenchProgram program;
    program.report = [] {
        if (g.fullMs > 0 && g.scaledMs > 0 && g.entropyMs > 0)
            std::printf("thumbnail decode %.2f ms / full decode and scaling %.2f ms: %.2f (aim 0.35); "
                        "entropy decoding alone of the same bytes: %.2f\n",
                        g.scaledMs, g.fullMs, g.scaledMs / g.fullMs, g.entropyMs / g.fullMs);
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
