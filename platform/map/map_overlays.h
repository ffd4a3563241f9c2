#pragma once

#include "platform/map/geo_point.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

// What a map shows above its tiles, drawn in this order: lines, circles,
// markers (each list in its own order, later ones on top).

// A line through positions, `width` pixels wide.
struct MapLine {
    QList<GeoPoint> points;
    QColor color;
    double width = 4;
};

// A circle whose radius is metres on the ground: it grows and shrinks with
// the zoom.
struct MapCircle {
    GeoPoint center;
    double radiusMeters = 0;
    QColor fill;
    QColor border;
    double borderWidth = 1;
};

// An image standing on a position: `anchor` is the point of the image (in
// its logical pixels) that touches the position, e.g. the bottom centre of
// a pin or the middle of a dot. The image's device pixel ratio is kept.
struct MapMarker {
    GeoPoint position;
    QImage image;
    QPointF anchor;
};
