/*
 * Paints line icons from shapes laid out on a 24 x 24 grid and scales them to the size asked for.
 * lockIconPixmap() prepares the pixmap, the scale and the pen, draw() adds the shapes, and
 * lockIcon() bundles two pixel densities into one QIcon. Two of the icons get a second pass with a
 * thicker pen for their dots.
 */
#include "app/account/lock_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Draws on a 24 x 24 grid.
void draw(QPainter &p, LockIconName name)
{
    switch (name) {
    case LockIconName::lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse. Its middle lies at 3.5 + 12 / 2 = 9.5, where the two short legs below begin.
        p.drawArc(QRectF(8, 3.5, 8, 12), 0, 180 * 16);
        p.drawLine(QPointF(8, 9.5), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 9.5), QPointF(16, 10.5));
        p.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
        return;
    case LockIconName::fingerprint:
        for (int i = 0; i < 4; ++i) {
            // The radii are 2.5, 5, 7.5 and 10 around (12, 13); odd rings get a 140 degree arc
            // over the top, even ones a longer sweep of 250 degrees.
            const qreal r = 2.5 + i * 2.5;
            p.drawArc(QRectF(12 - r, 13 - r, 2 * r, 2 * r), (i % 2 ? 20 : 200) * 16, (i % 2 ? 140 : 250) * 16);
        }
        return;
    case LockIconName::face:
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.drawPoint(QPointF(9.5, 10));
        p.drawPoint(QPointF(14.5, 10));
        p.drawArc(QRectF(8.5, 11, 7, 5), 200 * 16, 140 * 16);
        return;
    case LockIconName::pin:
        p.drawRoundedRect(QRectF(3, 7, 18, 10), 2.5, 2.5);
        for (int i = 0; i < 3; ++i)
            p.drawPoint(QPointF(8 + i * 4, 12));
        return;
    case LockIconName::shield: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(19.5, 6);
        path.cubicTo(19.5, 13, 16.5, 18, 12, 21);
        path.cubicTo(7.5, 18, 4.5, 13, 4.5, 6);
        path.closeSubpath();
        p.drawPath(path);
        p.drawPolyline(QPolygonF({QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5)}));
        return;
    }
    case LockIconName::timer:
        p.drawEllipse(QRectF(4.5, 5.5, 15, 15));
        p.drawLine(QPointF(12, 13), QPointF(12, 9));
        p.drawLine(QPointF(12, 13), QPointF(15, 14.5));
        p.drawLine(QPointF(10, 2.5), QPointF(14, 2.5));
        return;
    case LockIconName::chevron:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
        return;
    }
}

} // namespace

QPixmap lockIconPixmap(LockIconName name, int size, const QColor &color, qreal pixelRatio)
{
    // The pixmap is sized in device pixels: size 24 at ratio 2 gives 48 x 48, while the painter
    // still works in 24 logical units.
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen scales along with the shapes: at size 72 the factor is 3 and a 1.6 line becomes 4.8
    // wide.
    p.scale(size / 24.0, size / 24.0);
    QPen pen(color, name == LockIconName::pin || name == LockIconName::face ? 1.8 : 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == LockIconName::pin || name == LockIconName::face) {
        // The dots and eyes are drawn larger than the line.
        QPen dots = pen;
        dots.setWidthF(2.6);
        p.setPen(pen);
        draw(p, name);
        p.setPen(dots);
        // These points repeat the ones in draw() on top of the thinner first pass, so a change to
        // the coordinates there has to be made here too.
        if (name == LockIconName::pin) {
            for (int i = 0; i < 3; ++i)
                p.drawPoint(QPointF(8 + i * 4, 12));
        } else {
            p.drawPoint(QPointF(9.5, 10));
            p.drawPoint(QPointF(14.5, 10));
        }
        return pixmap;
    }
    draw(p, name);
    return pixmap;
}

QIcon lockIcon(LockIconName name, const QColor &color)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(lockIconPixmap(name, 24, color, ratio));
    return icon;
}
