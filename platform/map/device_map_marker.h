#pragma once

#include "platform/map/map_overlays.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// The kind of device a map pin names in its badge.
enum class MarkerBadge { none, computer, phone, tv };

// The pin of one child's device: the child's initial on a coloured tile in
// a white card with a badge of the device's kind, and a pointer below that
// touches the device's position. 44 x 54 pixels, anchored at its bottom
// centre. The letter and the tile's colour are the letter avatar's (the
// application's one rule for them), given by the caller.
struct DeviceMapMarker {
    QString letter;
    QColor tileColor;
    MarkerBadge badge = MarkerBadge::none;

    static constexpr int kWidth = 44;
    static constexpr int kHeight = 54;

    // Where the badge sits inside the pin.
    static QRect badgeRect();

    QImage render(qreal devicePixelRatio = 1) const;
    // The badge's icon alone, `size` pixels square, in `color`.
    static QImage badgeIcon(MarkerBadge badge, int size, const QColor &color, qreal devicePixelRatio = 1);
    MapMarker at(const GeoPoint &position, qreal devicePixelRatio = 1) const;
};
