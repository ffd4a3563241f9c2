/*
 * Paints the hour headers that report lists draw through delegates, and caches the glyphs used for
 * that. The size hint and the painter rely on the same constants, so the header's height and the
 * position of its underline agree only if both are kept in step. The glyph cache is shared by its
 * callers and lives as long as the program.
 */
#include "app/reports/hour_section_paint.h"

#include "app/kit/app_theme.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {

constexpr int kHeaderTop = 10; // above a header's line
constexpr int kHeaderBottom = 6;
constexpr int kUnderline = 2;

} // namespace

const QPixmap &glyphPixmap(const QString &glyph, const QFont &font, const QColor &colour, qreal ratio)
{
    static QHash<QString, QPixmap> glyphs;
    // Everything that alters the pixels is part of the key, so a theme change or a move to a
    // screen with another scale draws a new pixmap instead of reusing a wrong one.
    const QString key = glyph + QLatin1Char('/') + font.key() + QLatin1Char('/') + colour.name(QColor::HexArgb) +
                        QLatin1Char('/') + QString::number(ratio);
    auto it = glyphs.constFind(key);
    if (it != glyphs.cend())
        return *it;
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(glyph), metrics.height());
    // The pixmap is sized in device pixels: 14 by 17 at ratio 2 becomes 28 by 34. With its ratio
    // set before painting starts, the text can still be placed in logical coordinates.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, glyph);
    // Painting has to end before the pixmap goes into the cache, since copying one that is still
    // being painted forces a deep copy.
    p.end();
    return *glyphs.insert(key, pixmap);
}

QSize hourHeaderSizeHint(const QStyleOptionViewItem &option)
{
    const QFontMetrics title(option.font);
    const QFontMetrics small(appFont(TextStyle::caption, option.font));
    // With fonts 16 high this is 10 + 16 + 6 + 2 + 4 = 38. In paintHourHeader the text line then
    // covers 10 to 29 and the underline 32 to 33, which leaves 4 pixels below it.
    return QSize(240, kHeaderTop + std::max(title.height(), small.height()) + kHeaderBottom + kUnderline + 4);
}

void paintHourHeader(QPainter *painter, const QStyleOptionViewItem &option, const QString &label, const QString &title)
{
    const AppTheme &theme = currentTheme();
    const QRect r = option.rect.adjusted(4, 4, -4, 0);
    const QFont bold = appFont(TextStyle::strong, option.font);
    const QFont small = appFont(TextStyle::caption, option.font);
    const QRect line(r.left(), r.top() + kHeaderTop - 4, r.width(), r.height() - kHeaderTop - kHeaderBottom - kUnderline + 4);
    const QPixmap &clock = glyphPixmap(QStringLiteral("🕒"), option.font, theme.accent, painter->device()->devicePixelRatioF());
    // Uses the logical size; at ratio 2 the raw pixel size would reserve twice the clock's width
    // and misplace it vertically.
    const QSize clockSize = clock.deviceIndependentSize().toSize();
    painter->drawPixmap(line.left(), line.top() + (line.height() - clockSize.height()) / 2, clock);
    const int clockWidth = clockSize.width() + 6;
    painter->setPen(theme.accent);
    painter->setFont(bold);
    const int labelWidth = QFontMetrics(bold).horizontalAdvance(label);
    const int labelLeft = line.left() + clockWidth;
    painter->drawText(QRect(labelLeft, line.top(), labelWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    const int titleLeft = labelLeft + labelWidth + 12;
    // The label keeps its full width and the summary is elided into what remains, down to nothing
    // in a narrow list.
    const int titleWidth = std::max(0, line.right() - titleLeft);
    painter->setFont(small);
    painter->setPen(theme.secondaryText);
    painter->drawText(QRect(titleLeft, line.top(), titleWidth, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                      QFontMetrics(small).elidedText(title, Qt::ElideRight, titleWidth));
    painter->fillRect(QRect(r.left(), option.rect.bottom() - kUnderline - 3, r.width(), kUnderline), theme.brand);
}
