/*
 * Converts between latitude and longitude and pixels of a square world map, with x growing
 * eastwards and y southwards. The square's side doubles with each whole zoom step. Tile lookup and
 * camera fitting both rest on project(), and the fit works at zoom 0 so that its box does not
 * depend on the zoom it is looking for.
 */
#include "platform/map/web_mercator.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mercator {

double worldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

QPointF project(const GeoPoint &point, double zoom)
{
    const double size = worldSize(zoom);
    // The projection runs off to infinity at the poles; the limit keeps y finite.
    const double lat = std::clamp(point.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (point.longitude + 180.0) / 360.0;
    // Latitude 0, longitude 0 gives 0.5 for both fractions, the middle of the world: pixel (128,
    // 128) at zoom 0.
    const double y = (1.0 - std::asinh(std::tan(lat)) / std::numbers::pi) / 2.0;
    return {x * size, y * size};
}

GeoPoint unproject(const QPointF &world, double zoom)
{
    const double size = worldSize(zoom);
    const double lon = world.x() / size * 360.0 - 180.0;
    const double n = std::numbers::pi * (1.0 - 2.0 * world.y() / size);
    const double lat = std::atan(std::sinh(n)) * 180.0 / std::numbers::pi;
    return {lat, lon};
}

double groundResolution(double latitude, double zoom)
{
    // The equator's length shrinks with the cosine of the latitude, so a pixel at 60 degrees
    // covers half the metres it covers at the equator.
    return std::cos(latitude * std::numbers::pi / 180.0) * 2.0 * std::numbers::pi * kEarthRadiusMeters
           / worldSize(zoom);
}

TileAddress tileAt(const GeoPoint &point, int z)
{
    const QPointF world = project(point, z);
    // Longitude 180 lies on the far edge: at z 2 it gives column 4, which is held at the last one,
    // 3.
    const int last = (1 << z) - 1;
    return {z, std::clamp(int(std::floor(world.x() / kTileSize)), 0, last),
            std::clamp(int(std::floor(world.y() / kTileSize)), 0, last)};
}

Camera fitPoints(const QList<GeoPoint> &points, const QSizeF &viewSize, double margin, double minZoom,
                 double maxZoom, const Camera &fallback)
{
    return fitPoints(points, viewSize, QMarginsF(margin, margin, margin, margin), minZoom, maxZoom, fallback);
}

Camera fitPoints(const QList<GeoPoint> &points, const QSizeF &viewSize, const QMarginsF &margins, double minZoom,
                 double maxZoom, const Camera &fallback)
{
    if (points.isEmpty())
        return fallback;
    // Bounds in the world at zoom 0, where the world is 256 pixels wide.
    QPointF low = project(points.first(), 0);
    QPointF high = low;
    for (const GeoPoint &point : points) {
        const QPointF p = project(point, 0);
        low = {std::min(low.x(), p.x()), std::min(low.y(), p.y())};
        high = {std::max(high.x(), p.x()), std::max(high.y(), p.y())};
    }
    const double spanX = high.x() - low.x();
    const double spanY = high.y() - low.y();
    // Margins wider than the view would leave negative room, which has no logarithm.
    const double roomX = std::max(1.0, viewSize.width() - margins.left() - margins.right());
    const double roomY = std::max(1.0, viewSize.height() - margins.top() - margins.bottom());
    double zoom = maxZoom;
    // A box 2 pixels wide at zoom 0 with 512 pixels of room fits at log2(256) = 8. A zero span
    // sets no limit, so a single point ends at maxZoom.
    if (spanX > 0)
        zoom = std::min(zoom, std::log2(roomX / spanX));
    if (spanY > 0)
        zoom = std::min(zoom, std::log2(roomY / spanY));
    zoom = std::clamp(zoom, minZoom, maxZoom);
    // The view's centre sits off the box's centre by half the difference
    // of opposite margins, in pixels at the chosen zoom.
    const double scale = std::exp2(zoom);
    const QPointF shift((margins.right() - margins.left()) / 2.0, (margins.bottom() - margins.top()) / 2.0);
    return {unproject((low + high) / 2 + shift / scale, 0), zoom};
}

} // namespace mercator
