// A 1400 x 900 map at zoom 15 over tiles already loaded from the tile
// double: one frame with 1,440 history dots and their line, three accuracy
// circles and two device pins, against the same frame with the tiles alone
// (the ratio, aim at most 1.5) and against a 16 ms frame (aim at most
// 0.25); then a drag of 100 frames (pointer moves and paints), whose 99th
// percentile should stay under 16 ms.
#include "bench/bench_runs.h"
#include "bench/bench_shots.h"
#include "bench/bench_support.h"
#include "platform/map/device_map_marker.h"
#include "platform/map/map_view.h"
#include "platform/map/tile_layer_binding.h"
#include "platform/map/tile_network.h"
#include "platform/map/tile_sources.h"
#include "tests/support/map/tile_server_double.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchsupport::settle;

constexpr QSize kFrame(1400, 900);
// One fix for each minute of a day, 24 x 60. addOverlays reads points 700 and 1300 of the history,
// so a smaller count must stay above 1300.
constexpr int kHistoryDots = 1440;
// Must stay even: dragFrames goes out for the first half and back for the second, and only equal
// halves bring the pointer back to its start.
constexpr int kDragFrames = 100;
const GeoPoint kCentre{21.0285, 105.8542};

// Written by the benchmarks and read by the report in main. Zero means that the benchmark did not
// run, which the report checks before it prints or divides.
struct Results {
    double tilesMs = 0;
    double fullMs = 0;
    double dragP99Ms = 0;
    double dragMedianMs = 0;
} g_results;

// Borrowed from the unique_ptr in main. It is set only once the tiles are in and cleared before
// the map is destroyed; the benchmarks use it without a null check.
MapView *g_map = nullptr;

// Takes a copy because it sorts. The index is fraction x count, capped at the last element: 100
// samples at 0.5 give index 50, the 51st smallest, with no interpolation.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// Runs the event loop until every tile of the view is in, or 10 seconds.
bool waitForTiles(MapView &map)
{
    QElapsedTimer waited;
    waited.start();
    // Events are processed while waiting because a blocking sleep would also stop the event loop
    // that brings the tiles in.
    while (map.missingTileCount() > 0 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Counted afresh, so tiles that arrive in the last pass before the time limit still count as
    // success.
    return map.missingTileCount() == 0;
}

// Draws a bordered circle at twice the pixel density: a size of 14 gives a 28 x 28 pixel image
// that still measures 14 x 14 in painter units.
QImage dot(int size, QColor fill, QColor border, double borderWidth)
{
    QImage image(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that everything below is drawn in logical units rather
    // than pixels.
    image.setDevicePixelRatio(2);
    // A new QImage has uninitialised pixels, and the corners outside the circle are never painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    // The pen is centred on the outline, so half of it falls outside. With size 14 and border 3
    // the ellipse spans 1.5 to 12.5 and the border's outer edge just reaches 0 and 14.
    const double inset = borderWidth / 2;
    painter.drawEllipse(QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    return image;
}

// A day of fixes, one a minute, wandering over the frame's area.
QList<GeoPoint> history()
{
    // The fixed seed gives the same path on every call, so all benchmarks and runs draw the same
    // overlays.
    QRandomGenerator random(24);
    QList<GeoPoint> points;
    GeoPoint at = kCentre;
    for (int i = 0; i < kHistoryDots; ++i) {
        // Each step moves at most 0.0006 degrees either way, and the clamp holds the walk within
        // its bounds: 21.0518 plus 0.0005 becomes 21.052.
        at.latitude = std::clamp(at.latitude + (random.generateDouble() - 0.5) * 0.0012, 21.005, 21.052);
        at.longitude = std::clamp(at.longitude + (random.generateDouble() - 0.5) * 0.0012, 105.82, 105.89);
        points << at;
    }
    return points;
}

void addOverlays(MapView &map)
{
    const QColor blue(0x1E, 0x6F, 0xD9);
    const QColor green(0x2E, 0x9E, 0x5B);
    const QList<GeoPoint> points = history();
    map.setLines({{points, QColor(blue.red(), blue.green(), blue.blue(), 191), 4}});
    QColor fill = green;
    fill.setAlphaF(0.12);
    QColor border = green;
    border.setAlphaF(0.5);
    map.setCircles({{kCentre, 45, fill, border, 1}, {points[700], 350, fill, border, 1}, {points[1300], 1200, fill, border, 1}});
    QList<MapMarker> markers;
    // Drawn once and used by all the history markers; QImage shares its pixels between copies, so
    // 1,440 markers do not mean 1,440 drawings.
    const QImage historyDot = dot(14, Qt::white, blue, 3);
    for (const GeoPoint &point : points)
        markers << MapMarker{point, historyDot, QPointF(7, 7)};
    markers << DeviceMapMarker{"M", QColor(0x2F7FC1), MarkerBadge::phone}.at(kCentre, 2)
            << DeviceMapMarker{"M", QColor(0x2F7FC1), MarkerBadge::computer}.at(points[1300], 2);
    map.setMarkers(markers);
}

void clearOverlays(MapView &map)
{
    map.setLines({});
    map.setCircles({});
    map.setMarkers({});
}

// Times each paint by hand into one reused image, so allocating the frame is not measured. A
// single slow paint, such as the first after an overlay change, hardly moves the median.
double paintMedian(benchmark::State &state)
{
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        g_map->render(&frame);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // Manual time is given in seconds; the benchmarks that call this must be registered with
        // UseManualTime for it to count.
        state.SetIterationTime(ms / 1000.0);
        samples.push_back(ms);
    }
    const double median = percentile(samples, 0.5);
    state.counters["median_ms"] = median;
    return median;
}

void BM_TilesAlone(benchmark::State &state)
{
    // The overlay benchmarks registered earlier leave their overlays on the shared map.
    clearOverlays(*g_map);
    g_results.tilesMs = paintMedian(state);
}

// What each kind of overlay adds to the tiles, to see where a frame goes.
void BM_LineOnly(benchmark::State &state)
{
    // Sets up all the overlays and then drops the other kinds, so the result does not depend on
    // which benchmark ran before.
    addOverlays(*g_map);
    g_map->setCircles({});
    g_map->setMarkers({});
    paintMedian(state);
}
void BM_DotsOnly(benchmark::State &state)
{
    addOverlays(*g_map);
    g_map->setCircles({});
    g_map->setLines({});
    paintMedian(state);
}
void BM_CirclesOnly(benchmark::State &state)
{
    addOverlays(*g_map);
    g_map->setMarkers({});
    g_map->setLines({});
    paintMedian(state);
}
BENCHMARK(BM_LineOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));
BENCHMARK(BM_DotsOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));
BENCHMARK(BM_CirclesOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(20));

void BM_FullFrame(benchmark::State &state)
{
    addOverlays(*g_map);
    g_results.fullMs = paintMedian(state);
}

// Delivers the event synchronously, so the map has handled it before the caller paints. `buttons`
// is what is held after the event, hence none on release.
void sendMouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, g_map->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(g_map, &event);
}

// 100 frames: the pointer moves 10 pixels right and 4 down, then back, and
// the map paints after every move. 500 pixels take the view beyond its
// overlay layer, so the drag also redraws the overlays (twice).
std::vector<double> dragFrames()
{
    QImage frame(kFrame, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    QPointF at(700, 450);
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int i = 0; i < kDragFrames; ++i) {
        // Fifty steps take the pointer from (700, 450) to (1200, 650) and fifty bring it back, so
        // the next drag starts from the same pointer position.
        const QPointF step = i < kDragFrames / 2 ? QPointF(10, 4) : QPointF(-10, -4);
        QElapsedTimer timer;
        // The sample covers both handling the move and painting; press and release stay outside.
        timer.start();
        at += step;
        sendMouse(QEvent::MouseMove, at, Qt::LeftButton);
        g_map->render(&frame);
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    return samples;
}

void BM_Drag100Frames(benchmark::State &state)
{
    addOverlays(*g_map);
    // A first drag brings in the tiles the drag uncovers.
    dragFrames();
    waitForTiles(*g_map);
    std::vector<double> all;
    for (auto _ : state) {
        const std::vector<double> samples = dragFrames();
        double total = 0;
        for (double ms : samples)
            total += ms;
        // One iteration is a whole drag, so the reported time is the sum of its 100 frames, while
        // the percentiles below use the single frames of all drags.
        state.SetIterationTime(total / 1000.0);
        all.insert(all.end(), samples.begin(), samples.end());
        // Runs after the time is recorded, so it is not part of the measurement.
        settle();
    }
    g_results.dragP99Ms = percentile(all, 0.99);
    g_results.dragMedianMs = percentile(all, 0.5);
    state.counters["frame_p99_ms"] = g_results.dragP99Ms;
}

// The full frame as painted at the start, after a drag there and back that
// redraws the overlays twice, half-way along such a drag, and one zoom level
// out (TLM_BENCH_SHOTS).
void saveShots()
{
    addOverlays(*g_map);
    benchsupport::saveShot(g_map, QStringLiteral("map_frame"));
    dragFrames();
    waitForTiles(*g_map);
    benchsupport::saveShot(g_map, QStringLiteral("map_after_drag"));
    // Only the outward half of the drag, which leaves the view displaced for the next picture.
    QPointF at(700, 450);
    sendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int i = 0; i < kDragFrames / 2; ++i) {
        at += QPointF(10, 4);
        sendMouse(QEvent::MouseMove, at, Qt::LeftButton);
        // The picture is thrown away; the call is there to paint after every move, as in the
        // measured drag.
        g_map->grab();
    }
    sendMouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    waitForTiles(*g_map);
    benchsupport::saveShot(g_map, QStringLiteral("map_dragged"));
    // Setting the centre as well as the zoom also undoes the displacement left by the half drag.
    g_map->setCamera({kCentre, 14});
    waitForTiles(*g_map);
    benchsupport::saveShot(g_map, QStringLiteral("map_zoom14"));
    g_map->setCamera({kCentre, 15});
}

} // namespace

BENCHMARK(BM_TilesAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(100));
BENCHMARK(BM_FullFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(100));
BENCHMARK(BM_Drag100Frames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchsupport::runs(5));

int main(int argc, char **argv)
{
    // Made once the application is there, gone before it goes.
    QTemporaryDir cache;
    // Declared in order of dependence, so that leaving main would also destroy the map first and
    // the server last.
    std::unique_ptr<TileServerDouble> server;
    std::unique_ptr<TileSources> sources;
    std::unique_ptr<MapView> map;
    // Clears the borrowed pointer first, then removes the map before the sources its tile binding
    // was given, and the server last.
    const auto release = [&] {
        g_map = nullptr;
        map.reset();
        sources.reset();
        server.reset();
    };
    benchsupport::BenchProgram program;
    program.setUp = [&] {
        // The tile directory lies in a new temporary directory, so no run starts with tiles kept
        // from an earlier one.
        tilenet::configure({cache.filePath(QStringLiteral("tiles")), 64LL * 1024 * 1024, std::chrono::milliseconds(5000)});
        server = std::make_unique<TileServerDouble>();
        if (!server->listen()) {
            std::fprintf(stderr, "bench_map_frame: the tile double could not listen\n");
            release();
            return false;
        }
        sources = std::make_unique<TileSources>(server->builtInTemplates());
        map = std::make_unique<MapView>();
        map->resize(kFrame);
        map->setCamera({kCentre, 15});
        new TileLayerBinding(map.get(), *sources);
        map->show();
        if (!waitForTiles(*map)) {
            std::fprintf(stderr, "bench_map_frame: the tiles did not load\n");
            release();
            return false;
        }
        // Published only after the tiles have loaded, so the benchmarks measure painting and not
        // loading.
        g_map = map.get();
        return true;
    };
    program.report = [&] {
        if (!benchsupport::shotsDir().isEmpty())
            saveShots();
        // A benchmark filter can leave either value at zero; the ratio needs both.
        if (g_results.tilesMs > 0 && g_results.fullMs > 0) {
            std::printf("map frame %dx%d, %d history dots, line, 3 circles, 2 pins: median %.2f ms; tiles alone %.2f ms\n",
                        kFrame.width(), kFrame.height(), kHistoryDots, g_results.fullMs, g_results.tilesMs);
            std::printf("  full frame / tiles alone: %.2f (aim: at most 1.5)\n", g_results.fullMs / g_results.tilesMs);
            std::printf("  full frame / 16 ms frame: %.2f (aim: at most 0.25)\n", g_results.fullMs / 16.0);
        }
        if (g_results.dragP99Ms > 0)
            std::printf("drag of %d frames: median %.2f ms, 99th percentile %.2f ms (%s 16 ms)\n", kDragFrames,
                        g_results.dragMedianMs, g_results.dragP99Ms, g_results.dragP99Ms < 16.0 ? "under" : "over");
        // Comes after the shots, which still need the map, and while the application still exists.
        release();
    };
    return benchsupport::runBenchmarks(argc, argv, program);
}
