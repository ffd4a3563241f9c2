#include "tests/support/map/map_tile_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kSize = 256;
// Street spacing in world pixels of every zoom level: a city block.
constexpr int kBlock = 112;
constexpr int kStreet = 7;
constexpr int kMainEvery = 5; // every fifth street is a main road
constexpr int kMainRoad = 12;
// One river crosses each band of this many world pixels.
constexpr int kRiverBand = 1536;
constexpr int kRiverHalfWidth = 34;

const QRgb kStreetColour = qRgb(0xFF, 0xFF, 0xFF);
const QRgb kStreetEdge = qRgb(0xD4, 0xCF, 0xC8);
const QRgb kMainColour = qRgb(0xF9, 0xD9, 0x8A);
const QRgb kMainEdge = qRgb(0xD8, 0xB0, 0x5A);
const QRgb kWater = qRgb(0xAA, 0xD3, 0xDF);
const QRgb kBank = qRgb(0x9C, 0xC4, 0xD2);
const QRgb kPark = qRgb(0xC8, 0xE6, 0xB0);
const QRgb kTree = qRgb(0xA8, 0xD4, 0x8E);
const QRgb kHouse = qRgb(0xDD, 0xD4, 0xCA);
const QRgb kHouseEdge = qRgb(0xC9, 0xBE, 0xB2);

uint32_t mix(int64_t a, int64_t b, uint32_t salt)
{
    uint64_t h = uint64_t(a) * 0x9E3779B97F4A7C15ULL ^ (uint64_t(b) + 0x632BE59BD9B4E019ULL + salt);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    return uint32_t(h);
}

int64_t floorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Where street `index` runs across its axis, a little off the even grid.
int64_t streetAt(int64_t index, uint32_t axis)
{
    return index * kBlock + int64_t(mix(index, 0, axis) % 17) - 8;
}

struct Street {
    int64_t distance; // from the nearest street's centre
    bool main;
};

Street nearestStreet(int64_t world, uint32_t axis)
{
    const int64_t cell = floorDiv(world, kBlock);
    Street best{INT64_MAX, false};
    for (int64_t i = cell - 1; i <= cell + 1; ++i) {
        const int64_t d = std::abs(world - streetAt(i, axis));
        if (d < best.distance)
            best = {d, ((i % kMainEvery) + kMainEvery) % kMainEvery == 0};
    }
    return best;
}

// The river's centre line in a band, as a function of the world column.
double riverCentre(int64_t band, int64_t worldX)
{
    const double x = double(worldX);
    return double(band) * kRiverBand + kRiverBand / 2.0 + 210.0 * std::sin(x / 340.0 + double(band))
        + 60.0 * std::sin(x / 97.0 + 2.0 * double(band));
}

QRgb blockPixel(int64_t wx, int64_t wy, QRgb land)
{
    const int64_t bx = floorDiv(wx, kBlock);
    const int64_t by = floorDiv(wy, kBlock);
    const uint32_t kind = mix(bx, by, 7) % 9;
    const int64_t lx = wx - bx * kBlock;
    const int64_t ly = wy - by * kBlock;
    if (kind == 0) {
        // A park with round tree tops.
        const int64_t tx = lx % 22 - 11;
        const int64_t ty = ly % 22 - 11;
        return (mix(bx * 31 + lx / 22, by * 31 + ly / 22, 3) % 3 == 0 && tx * tx + ty * ty < 36) ? kTree : kPark;
    }
    // Houses in rows along the block, with a yard between them.
    const int64_t cols = 3 + int64_t(mix(bx, by, 11) % 3);
    const int64_t w = kBlock / cols;
    const int64_t hx = lx % w;
    const int64_t hy = ly % (kBlock / 3);
    const bool inHouse = hx > 9 && hx < w - 4 && hy > 9 && hy < kBlock / 3 - 4;
    if (!inHouse)
        return land;
    const bool edge = hx == 10 || hx == w - 5 || hy == 10 || hy == kBlock / 3 - 5;
    return edge ? kHouseEdge : kHouse;
}

} // namespace

QImage paintMapTile(const QColor &land, int z, int x, int y)
{
    return paintMapArea(land, z, qint64(x) * kSize, qint64(y) * kSize, kSize, kSize);
}

QImage paintMapArea(const QColor &land, int z, qint64 left, qint64 top, int width, int height)
{
    // The same streets at every zoom level: a town wherever one looks.
    Q_UNUSED(z)
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb landRgb = land.rgb();
    for (int py = 0; py < height; ++py) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(py));
        const int64_t wy = top + py;
        const Street across = nearestStreet(wy, 2);
        for (int px = 0; px < width; ++px) {
            const int64_t wx = left + px;
            const Street along = nearestStreet(wx, 1);
            // The river of the nearest band, unless a main road bridges it.
            const int64_t band = floorDiv(wy, kRiverBand);
            double river = 1e9;
            for (int64_t b = band - 1; b <= band + 1; ++b)
                river = std::min(river, std::abs(double(wy) - riverCentre(b, wx)));
            const bool bridge = (along.main && along.distance <= kMainRoad / 2) || (across.main && across.distance <= kMainRoad / 2);
            if (river < kRiverHalfWidth && !bridge) {
                row[px] = river > kRiverHalfWidth - 3 ? kBank : kWater;
                continue;
            }
            const auto road = [](const Street &s) -> std::optional<QRgb> {
                const int half = (s.main ? kMainRoad : kStreet) / 2;
                if (s.distance < half)
                    return s.main ? kMainColour : kStreetColour;
                if (s.distance == half)
                    return s.main ? kMainEdge : kStreetEdge;
                return std::nullopt;
            };
            const std::optional<QRgb> a = road(along);
            const std::optional<QRgb> b = road(across);
            // Main roads run over the streets that cross them.
            if (a && (along.main || !b || !across.main)) {
                row[px] = *a;
                continue;
            }
            if (b) {
                row[px] = *b;
                continue;
            }
            row[px] = blockPixel(wx, wy, landRgb);
        }
    }
    return image;
}
