/*
 * Paints a map pin in fixed logical pixels, with its layout derived from the pin's width and
 * height. render() stacks shadow, white card and pointer, letter tile and badge on a transparent
 * image, and at() pairs that image with its anchor. The icon strokes are shared by render() and
 * badgeIcon(), which scales them to other sizes.
 */
#include "platform/map/device_map_marker.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kInner = 3;
constexpr int kAvatar = 34;
constexpr int kCard = kAvatar + 2 * kInner;
constexpr int kPointerWidth = 12;
constexpr int kPointerHeight = 8;
// 54 - 8 - 40 = 6, so the card rests on the pointer; (44 - 40) / 2 = 2 pixels remain at each side.
constexpr int kCardTop = DeviceMapMarker::kHeight - kPointerHeight - kCard;
constexpr int kCardLeft = (DeviceMapMarker::kWidth - kCard) / 2;
constexpr int kBadge = 16; // the 12-pixel icon with 2 pixels of margin
constexpr int kBadgeShift = 4;
const QColor kBrand(0x0E, 0x6B, 0x5C);

void paintShadow(QPainter &painter, const QRectF &card)
{
    // A soft shadow 2 pixels down: a few widening, fading rounded rectangles.
    painter.setPen(Qt::NoPen);
    // The three shapes overlap at alpha 18 each, so the shade builds up toward the card.
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 18));
        const QRectF blur = card.translated(0, 2).adjusted(-step, -step, step, step);
        painter.drawRoundedRect(blur, 14 + step, 14 + step);
    }
}

void paintBadgeIcon(QPainter &painter, MarkerBadge badge, const QRectF &box, const QColor &color = kBrand)
{
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Strokes are fixed offsets from the centre and do not follow the size of box; another size
    // needs a scaled painter.
    const QPointF c = box.center();
    switch (badge) {
    case MarkerBadge::computer:
        painter.drawRoundedRect(QRectF(c.x() - 5, c.y() - 4.5, 10, 7), 1, 1);
        painter.drawLine(QPointF(c.x(), c.y() + 2.5), QPointF(c.x(), c.y() + 4.5));
        painter.drawLine(QPointF(c.x() - 3, c.y() + 5), QPointF(c.x() + 3, c.y() + 5));
        break;
    case MarkerBadge::phone:
        painter.drawRoundedRect(QRectF(c.x() - 3.5, c.y() - 5.5, 7, 11), 1.5, 1.5);
        painter.drawPoint(QPointF(c.x(), c.y() + 3.5));
        break;
    case MarkerBadge::tv:
        painter.drawRoundedRect(QRectF(c.x() - 5.5, c.y() - 4, 11, 7.5), 1, 1);
        painter.drawLine(QPointF(c.x() - 3, c.y() + 5), QPointF(c.x() - 2, c.y() + 3.5));
        painter.drawLine(QPointF(c.x() + 3, c.y() + 5), QPointF(c.x() + 2, c.y() + 3.5));
        break;
    case MarkerBadge::none:
        break;
    }
}

} // namespace

QRect DeviceMapMarker::badgeRect()
{
    // The right edge is 2 + 3 + 34 + 4 = 43 and the bottom edge 6 + 3 + 34 + 4 = 47, giving a
    // badge at (27, 31) that overhangs the tile but stays inside the image.
    const int corner = kCardLeft + kInner + kAvatar + kBadgeShift;
    const int bottom = kCardTop + kInner + kAvatar + kBadgeShift;
    return {corner - kBadge, bottom - kBadge, kBadge, kBadge};
}

QImage DeviceMapMarker::render(qreal devicePixelRatio) const
{
    QImage image(QSize(kWidth, kHeight) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts, so the coordinates below stay logical pixels at any ratio.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF card(kCardLeft, kCardTop, kCard, kCard);
    paintShadow(painter, card);
    // The pen is still NoPen from paintShadow(), which leaves card, pointer and tile without
    // outlines.
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(card, 14, 14);
    QPainterPath pointer;
    const double middle = kWidth / 2.0;
    // Half a pixel inside the card, so no antialiased seam shows between the two shapes.
    pointer.moveTo(middle - kPointerWidth / 2.0, card.bottom() - 0.5);
    pointer.lineTo(middle + kPointerWidth / 2.0, card.bottom() - 0.5);
    pointer.lineTo(middle, kHeight);
    pointer.closeSubpath();
    painter.drawPath(pointer);

    const QRectF tile(kCardLeft + kInner, kCardTop + kInner, kAvatar, kAvatar);
    painter.setBrush(tileColor);
    painter.drawRoundedRect(tile, 0.36 * kAvatar, 0.36 * kAvatar);
    QFont font = painter.font();
    font.setPixelSize(int(0.45 * kAvatar));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(tile, Qt::AlignCenter, letter);

    if (badge != MarkerBadge::none) {
        const QRectF circle = badgeRect();
        // Drops the letter's white pen, which would widen the disc.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        paintBadgeIcon(painter, badge, circle);
    }
    return image;
}

QImage DeviceMapMarker::badgeIcon(MarkerBadge badge, int size, const QColor &color, qreal devicePixelRatio)
{
    QImage image(QSize(size, size) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon is drawn for a 16-pixel box, scaled to the size asked.
    painter.scale(size / 16.0, size / 16.0);
    paintBadgeIcon(painter, badge, QRectF(0, 0, 16, 16), color);
    return image;
}

MapMarker DeviceMapMarker::at(const GeoPoint &position, qreal devicePixelRatio) const
{
    // The anchor (22, 54) is the pointer's tip in logical pixels, whatever the ratio.
    return {position, render(devicePixelRatio), QPointF(kWidth / 2.0, kHeight)};
}
