#include "app/account/field_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {
QIcon drawn(const QColor &color, const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}
} // namespace

QIcon envelopeIcon(const QColor &color)
{
    return drawn(color, [](QPainter &p) {
        p.drawRoundedRect(QRectF(5, 10, 30, 21), 3, 3);
        p.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(20, 23), QPointF(34, 12)}));
    });
}

QIcon lockIcon(const QColor &color)
{
    return drawn(color, [](QPainter &p) {
        p.drawRoundedRect(QRectF(8, 18, 24, 17), 3, 3);
        p.drawArc(QRectF(13, 6, 14, 22), 0, 180 * 16);
    });
}

QIcon eyeIcon(const QColor &color, bool struck)
{
    return drawn(color, [struck](QPainter &p) {
        QPainterPath eye;
        eye.moveTo(4, 20);
        eye.quadTo(20, 4, 36, 20);
        eye.quadTo(20, 36, 4, 20);
        p.drawPath(eye);
        p.drawEllipse(QPointF(20, 20), 5, 5);
        if (struck)
            p.drawLine(QPointF(8, 34), QPointF(32, 6));
    });
}
