/*
 * Paints a clock face and turns pointer positions into an hour or a minute. valueAt() maps a point
 * to a value and pointOf() maps a value to a point by matching angle and ring rules, so picks
 * agree with what is drawn. The mouse handlers go through pick(), which stores a changed value and
 * emits its signal, while setTime() stores without one. The mode selects which of the two stored
 * values is read and written; the dial does not switch it itself after hourPicked().
 */
#include "app/kit/clock_dial.h"

#include "app/kit/app_theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
// The inner ring of the hours sits at this share of the outer one.
constexpr double kInnerRing = 0.62;
constexpr double kOuterRing = 0.84;
constexpr double kLabelRadius = 17;

// Clockwise angle from twelve o'clock, in turns (0..1).
double turnsOf(QPointF fromCentre)
{
    // Passing x first and negating y, which grows downwards, puts zero at the top and runs
    // clockwise. A point straight right gives 0.25; one straight left gives -0.25, which the next
    // line moves to 0.75.
    double turns = std::atan2(fromCentre.x(), -fromCentre.y()) / (2 * std::numbers::pi);
    return turns < 0 ? turns + 1 : turns;
}
} // namespace

ClockDial::ClockDial(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("clockDial"));
    setMinimumSize(220, 220);
    setCursor(Qt::PointingHandCursor);
}

void ClockDial::setMode(Mode mode)
{
    m_mode = mode;
    update();
}

void ClockDial::setTime(int hour, int minute)
{
    m_hour = hour;
    m_minute = minute;
    update();
}

QPointF ClockDial::centre() const
{
    return QPointF(width() / 2.0, height() / 2.0);
}

double ClockDial::radius() const
{
    return std::min(width(), height()) / 2.0;
}

int ClockDial::valueAt(QPointF point) const
{
    const QPointF offset = point - centre();
    const double turns = turnsOf(offset);
    // The remainder closes the circle: 0.995 turns is 59.7, rounds to 60 and becomes minute 0.
    if (m_mode == Mode::minutes)
        return int(std::lround(turns * 60)) % 60;
    const int position = int(std::lround(turns * 12)) % 12; // 0 is twelve o'clock
    const double distance = std::hypot(offset.x(), offset.y());
    // The border lies halfway between the rings, at 0.73 of the radius: with a radius of 100, a
    // press 70 from the centre is inner and one at 75 is outer.
    const bool inner = distance < radius() * (kInnerRing + kOuterRing) / 2;
    // Outer ring 12, 1..11; inner ring 00, 13..23.
    if (inner)
        return position == 0 ? 0 : position + 12;
    return position == 0 ? 12 : position;
}

QPointF ClockDial::pointOf(int value) const
{
    double turns = 0;
    double ring = kOuterRing;
    if (m_mode == Mode::minutes) {
        turns = value / 60.0;
    } else {
        turns = (value % 12) / 12.0;
        // Hour 15 gives 3 / 12 = 0.25 turns on the inner ring. Hours 0 and 12 share the top angle
        // and differ only by ring.
        if (value == 0 || value > 12)
            ring = kInnerRing;
    }
    const double angle = turns * 2 * std::numbers::pi;
    const double r = radius() * ring;
    return centre() + QPointF(r * std::sin(angle), -r * std::cos(angle));
}

void ClockDial::pick(QPointF point)
{
    const int picked = valueAt(point);
    // A drag that stays on the same value emits nothing, so listeners hear of changes only.
    if (m_mode == Mode::hours && picked != m_hour) {
        m_hour = picked;
        Q_EMIT hourChanged(m_hour);
    } else if (m_mode == Mode::minutes && picked != m_minute) {
        m_minute = picked;
        Q_EMIT minuteChanged(m_minute);
    }
    update();
}

void ClockDial::mousePressEvent(QMouseEvent *event)
{
    pick(event->position());
}

void ClockDial::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pick(event->position());
}

void ClockDial::mouseReleaseEvent(QMouseEvent *event)
{
    pick(event->position());
    if (m_mode == Mode::hours)
        Q_EMIT hourPicked();
}

void ClockDial::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.mutedSurface);
    painter.drawEllipse(centre(), radius(), radius());

    // The hand to the chosen value, its end a filled disc under the label.
    const QPointF chosen = pointOf(value());
    painter.setPen(QPen(theme.accent, 2));
    painter.drawLine(centre(), chosen);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.accent);
    painter.drawEllipse(centre(), 3, 3);
    // Drawn before the labels, so that the chosen one lies on top of the disc.
    painter.drawEllipse(chosen, kLabelRadius, kLabelRadius);

    QFont font = theme.body;
    auto label = [&](int v, const QString &text, bool small) {
        QFont f = font;
        if (small)
            f.setPointSizeF(f.pointSizeF() * 0.85);
        painter.setFont(f);
        painter.setPen(v == value() ? theme.onAccent : (small ? theme.secondaryText : theme.text));
        const QPointF at = pointOf(v);
        painter.drawText(QRectF(at.x() - kLabelRadius, at.y() - kLabelRadius, 2 * kLabelRadius, 2 * kLabelRadius),
                         Qt::AlignCenter, text);
    };
    if (m_mode == Mode::hours) {
        for (int h = 1; h <= 12; ++h)
            label(h, QString::number(h), false);
        // Runs to 24 so that the last step draws hour 0 as 00, since 24 % 24 is 0.
        for (int h = 13; h <= 24; ++h)
            label(h % 24, h == 24 ? QStringLiteral("00") : QString::number(h), true);
    } else {
        // A minute between the labels, such as 37, gets the hand and disc but no highlighted
        // label.
        for (int m = 0; m < 60; m += 5)
            label(m, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), false);
    }
}
