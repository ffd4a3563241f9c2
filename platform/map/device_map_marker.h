#pragma once

#include "platform/map/map_overlays.h"

#include <QImage>
#include <QRect>
#include <QString>

// The kind of device a map pin names in its badge.
enum class MarkerBadge { none, computer, phone, tv };

// The pin of one child's device: the child's initial on a coloured tile in
// a white card with a badge of the device's kind, and a pointer below that
// touches the device's position. 44 x 54 pixels, anchored at its bottom
// centre.
struct DeviceMapMarker {
    QString label; // the trimmed child name, or the device name
    MarkerBadge badge = MarkerBadge::none;

    static constexpr int kWidth = 44;
    static constexpr int kHeight = 54;

    // "?" for an empty label, else its first character in upper case.
    QString letter() const;
    // The tile's colour follows the label, so one child's devices match.
    QColor tileColor() const;
    // Where the badge sits inside the pin.
    static QRect badgeRect();

    QImage render(qreal devicePixelRatio = 1) const;
    MapMarker at(const GeoPoint &position, qreal devicePixelRatio = 1) const;
};
