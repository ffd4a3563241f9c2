/*
 * Paints a round glyph control with a wrapped caption and turns its click into a stored callback.
 * The setters keep the state and ask for a repaint, and paintEvent() reads it with the current
 * theme. labelRect() is the shared measure: sizeHint() takes the height from it and paintEvent()
 * draws the text in it, so the two stay in step.
 */
#include "app/kit/camera_control_button.h"

#include "app/kit/app_theme.h"

#include <QPainter>

namespace {
constexpr int kWidth = 88;
constexpr int kCircle = 28 + 2 * 16;
constexpr int kLabelLines = 4;

QFont labelFont(const QFont &base)
{
    return appFont(TextStyle::caption, base);
}
} // namespace

CameraControlButton::CameraControlButton(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(kWidth);
    // No action is stored yet, so the button stays disabled until setAction() brings a callable
    // one.
    setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A copy: the action may replace itself (the screen updates the
        // button while the click runs).
        const std::function<void()> action = m_action;
        if (action)
            action();
    });
}

void CameraControlButton::setAction(std::function<void()> onPressed)
{
    m_action = std::move(onPressed);
    setEnabled(bool(m_action));
    update();
}

void CameraControlButton::setFill(std::optional<QColor> colour)
{
    if (colour == m_fill)
        return;
    m_fill = colour;
    update();
}

void CameraControlButton::setIcon(const QString &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void CameraControlButton::setLabel(const QString &label)
{
    if (label == text())
        return;
    setText(label);
    setToolTip(label);
    // A new label may wrap to another number of lines, which changes the height that sizeHint()
    // reports.
    updateGeometry();
    update();
}

QRect CameraControlButton::labelRect() const
{
    const QFontMetrics metrics(labelFont(font()));
    const QRect bounds = metrics.boundingRect(QRect(0, 0, kWidth - 4, metrics.lineSpacing() * kLabelLines),
                                              Qt::AlignHCenter | Qt::TextWordWrap, text());
    // The top is 4 + 60 + 6 = 70, below the circle. Text beyond four lines does not enlarge the
    // rectangle.
    return QRect(2, 4 + kCircle + 6, kWidth - 4, qMin(bounds.height(), metrics.lineSpacing() * kLabelLines));
}

QSize CameraControlButton::sizeHint() const
{
    // QRect::bottom() is the last row inside, hence the + 1: a label 30 high ends at row 99, which
    // gives 104 with the margin of 4.
    return QSize(kWidth, labelRect().bottom() + 1 + 4);
}

void CameraControlButton::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasFocus() || underMouse()) {
        QColor hover = theme.onTint;
        hover.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(hover);
        p.drawRoundedRect(rect(), 16, 16);
    }
    QColor fill = m_fill.value_or(theme.onTint);
    // Only the default fill is thinned; a colour from setFill() keeps its own alpha.
    if (!m_fill)
        fill.setAlphaF(0.20);
    const QRect circle((kWidth - kCircle) / 2, 4, kCircle, kCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    p.setFont(appFont(TextStyle::controlGlyph, font()));
    p.setPen(theme.onTint);
    p.drawText(circle, Qt::AlignCenter, m_icon);
    QColor ink = theme.onTint;
    if (!isEnabled())
        ink.setAlphaF(0.38);
    p.setPen(ink);
    p.setFont(labelFont(font()));
    p.drawText(labelRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}
