/*
 * Paints a value as a filled share of a rounded track. The setters keep the maximum at 1 or more
 * and the value within it, which lets paintEvent divide without a check, and they ask for a
 * repaint only on a change.
 */
#include "app/kit/usage_bar.h"

#include "app/kit/app_theme.h"

#include <QPainter>

#include <algorithm>

UsageBar::UsageBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UsageBar::setRange(int maximum)
{
    maximum = std::max(maximum, 1);
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    // A lower maximum cuts the value for good: 80 of 100 becomes 50 of 50, and raising the maximum
    // later doesn't bring 80 back.
    m_value = std::clamp(m_value, 0, m_maximum);
    update();
}

void UsageBar::setValue(int value)
{
    value = std::clamp(value, 0, m_maximum);
    if (m_value == value)
        return;
    m_value = value;
    update();
}

void UsageBar::setTone(Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    update();
}

QSize UsageBar::sizeHint() const
{
    return {100, 6};
}

void UsageBar::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    const qreal radius = track.height() / 2;
    painter.setBrush(theme.mutedSurface);
    painter.drawRoundedRect(track, radius, radius);
    // The product is taken in 64 bits, as width times value can exceed an int. The division rounds
    // down: 1 of 1000 at width 200 gives 0 and draws no fill.
    const int filled = int(qint64(width()) * m_value / m_maximum);
    if (filled <= 0)
        return;
    // From the leading edge: the right one in a right-to-left layout.
    const qreal left = layoutDirection() == Qt::RightToLeft ? track.width() - filled : 0;
    painter.setBrush(m_tone == Tone::blocked ? theme.red : theme.tealGreen);
    painter.drawRoundedRect(QRectF(left, 0, filled, track.height()), radius, radius);
}
