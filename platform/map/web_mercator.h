#pragma once

#include "platform/map/geo_point.h"

#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

// Web Mercator with 256-pixel tiles: at zoom z the world is 256 * 2^z
// pixels wide and high; (0, 0) is the north-west corner.
namespace mercator {

inline constexpr int kTileSize = 256;
inline constexpr double kMaxLatitude = 85.0511287798066;
inline constexpr double kEarthRadiusMeters = 6378137.0;

double worldSize(double zoom);
// The point's pixel in the world at `zoom` (latitude clamped to the
// projection's limits).
QPointF project(const GeoPoint &point, double zoom);
GeoPoint unproject(const QPointF &world, double zoom);
// Metres on the ground per pixel at `latitude` and `zoom`.
double groundResolution(double latitude, double zoom);

struct TileAddress {
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TileAddress &) const = default;
};
// The tile at zoom level `z` that holds `point`.
TileAddress tileAt(const GeoPoint &point, int z);

struct Camera {
    GeoPoint center;
    double zoom = 0;
};
// The camera that shows every point inside `margin` pixels of a view of
// `viewSize`, at most at `maxZoom` and at least at `minZoom` (fractional).
// An empty list leaves the camera at `fallback`.
Camera fitPoints(const QList<GeoPoint> &points, const QSizeF &viewSize, double margin, double minZoom,
                 double maxZoom, const Camera &fallback);
// The same with a margin of its own on each side (room for controls laid
// over one edge of the view): the points' box is centred between them.
Camera fitPoints(const QList<GeoPoint> &points, const QSizeF &viewSize, const QMarginsF &margins, double minZoom,
                 double maxZoom, const Camera &fallback);

} // namespace mercator
