/*
 * Paints an on/off switch by hand: a rounded track and a round knob, coloured from the current
 * theme at each paint.
 */
#include "app/kit/setting_switch.h"

#include "app/kit/app_theme.h"

#include <QPainter>

SettingSwitch::SettingSwitch(bool on, QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void SettingSwitch::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = isChecked() ? theme.accent : theme.disabledChoice;
    if (!isEnabled())
        fill.setAlphaF(0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // At 44 by 26 the track is 42 by 24, so the knob is 18 across with a gap of 3 around it.
    const qreal d = track.height() - 6;
    // Checked puts the knob at the right, and a right-to-left layout swaps the sides.
    const bool right = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = right ? track.right() - 3 - d : track.left() + 3;
    QColor knob = isChecked() ? theme.onAccent : theme.surface;
    if (!isEnabled())
        knob.setAlphaF(0.7);
    p.setBrush(knob);
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
}
