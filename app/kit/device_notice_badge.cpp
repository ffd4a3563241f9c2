/*
 * Paints a rounded badge with a lock drawn by hand and one line of text. The size hint and the
 * painting share the same constants and font; a change to one must be matched in the other, or the
 * text gets cut off.
 */
#include "app/kit/device_notice_badge.h"

#include "app/kit/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRadius = 20;
constexpr int kIcon = 16;
constexpr int kGap = 8;
constexpr int kPadX = 14;
constexpr int kPadY = 8;

} // namespace

DeviceNoticeBadge::DeviceNoticeBadge(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("deviceNoticeBadge"));
    // The corners outside the rounded box stay unpainted and let the picture below show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeviceNoticeBadge::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The width follows the text, and with a fixed size policy a layout resizes the badge only
    // when told that the hint changed.
    updateGeometry();
    update();
}

QFont DeviceNoticeBadge::textFont() const
{
    return appFont(TextStyle::noticeBadge, font());
}

QSize DeviceNoticeBadge::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    const int height = std::max(kIcon, metrics.height()) + 2 * kPadY;
    // The width is 14 + 16 + 8 + text + 14, so a text 100 pixels wide gives 152.
    return QSize(kPadX + kIcon + kGap + metrics.horizontalAdvance(m_text) + kPadX, std::max(height, kRadius));
}

void DeviceNoticeBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme &theme = currentTheme();
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, theme.noticeFill);
    const int y = (height() - kIcon) / 2;
    // A lock: shackle and body.
    p.setPen(QPen(theme.onTint, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse.
    p.drawArc(QRectF(kPadX + 3, y, kIcon - 6, kIcon - 4), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.onTint);
    p.drawRoundedRect(QRectF(kPadX, y + kIcon * 0.45, kIcon, kIcon * 0.55), 2, 2);
    p.setPen(theme.onTint);
    p.setFont(textFont());
    p.drawText(QRect(kPadX + kIcon + kGap, 0, width() - kPadX - kIcon - kGap, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
}
