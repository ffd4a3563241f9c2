/*
 * Paints the logo as filled shapes laid over each other, with coordinates given as fractions of
 * the side and colours read from the current theme at each paint.
 */
#include "app/kit/app_logo.h"

#include "app/kit/app_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

AppLogo::AppLogo(qreal side, QWidget *parent) : QWidget(parent), m_side(side)
{
    setObjectName(QStringLiteral("appLogo"));
    // Widget sizes are whole pixels: a side of 40.5 gets a box of 41, while the drawing keeps to
    // 40.5.
    const int box = int(std::ceil(side));
    setFixedSize(box, box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void AppLogo::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = m_side;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.brand);
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.24, s * 0.24);
    // A shield with a rising sun inside.
    QPainterPath shield;
    shield.moveTo(s * 0.5, s * 0.18);
    shield.lineTo(s * 0.78, s * 0.28);
    // The x values mirror about 0.5 (0.78 with 0.22, 0.66 with 0.34), so change them in pairs to
    // keep the shield symmetric.
    shield.cubicTo(s * 0.78, s * 0.58, s * 0.66, s * 0.74, s * 0.5, s * 0.84);
    shield.cubicTo(s * 0.34, s * 0.74, s * 0.22, s * 0.58, s * 0.22, s * 0.28);
    shield.closeSubpath();
    painter.setBrush(theme.onTint);
    painter.drawPath(shield);
    painter.setBrush(theme.brand);
    painter.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.11, s * 0.11);
}

AppLogo *appLogo(qreal side, QWidget *parent)
{
    return new AppLogo(side, parent);
}
