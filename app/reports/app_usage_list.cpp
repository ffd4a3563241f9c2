/*
 * Draws a day's app usage as a scrolling list whose rows are painted by a delegate instead of
 * being widgets. The list creates its model and delegate; the view asks the delegate for a row's
 * height and then has it paint, and both steps branch on the model's header role. The height sums
 * in sizeHint and the offsets in paint describe the same layout and have to change together.
 */
#include "app/reports/app_usage_list.h"

#include "app/kit/app_theme.h"
#include "app/kit/usage_bar_row.h"
#include "app/reports/app_usage_model.h"
#include "app/reports/hour_section_paint.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kSide = 16;  // left and right padding, as the usage bar rows
constexpr int kIcon = 28;  // the icon's column
constexpr int kBar = 6;
constexpr int kGap = 4;    // between the name line and the bar

} // namespace

QSize AppUsageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(AppUsageModel::HeaderRole).toBool())
        return hourHeaderSizeHint(option);
    // The 6 above and 8 below are the margins paint() cuts off. A font 16 high gives 6 + 16 + 4 +
    // 6 + 8 = 40. The width is nominal, since paint() works from the rectangle it is given.
    return QSize(240, 6 + QFontMetrics(option.font).height() + kGap + kBar + 8);
}

void AppUsageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(AppUsageModel::HeaderRole).toBool()) {
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        paintHourHeader(painter, option, index.data(Qt::DisplayRole).toString(), index.data(AppUsageModel::TitleRole).toString());
        painter->restore();
        return;
    }
    const AppTheme &theme = currentTheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRect r = option.rect.adjusted(kSide, 6, -kSide, -8);
    const QFontMetrics metrics(option.font);
    // The reference points into the glyph cache, so it is used at once, before another glyph is
    // requested. The device's pixel ratio keeps the glyph sharp on scaled screens.
    const QPixmap &glyph = glyphPixmap(QStringLiteral("▦"), option.font, theme.secondaryText, painter->device()->devicePixelRatioF());
    painter->drawPixmap(r.left(), r.top(), glyph);
    const int left = r.left() + kIcon;
    const int width = std::max(0, r.right() - left);
    const QString duration = index.data(AppUsageModel::DurationRole).toString();
    const int durationWidth = metrics.horizontalAdvance(duration);
    const QRect line(left, r.top(), width, metrics.height());
    painter->setFont(option.font);
    painter->setPen(theme.text);
    painter->drawText(line, Qt::AlignRight | Qt::AlignVCenter, duration);
    // The duration is measured first and keeps its full width; the name is elided into the rest
    // less a gap of 8. A width of 200 and a duration of 50 leave 142, and a very narrow row leaves
    // 0.
    const int nameWidth = std::max(0, width - durationWidth - 8);
    painter->drawText(QRect(left, line.top(), nameWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameWidth));
    // QRect::bottom() is the last pixel row inside the line, so 1 is added before the gap.
    const QRectF track(left, line.bottom() + 1 + kGap, width, kBar);
    QPainterPath empty;
    empty.addRoundedRect(track, 3, 3);
    painter->fillPath(empty, theme.mutedSurface);
    QPainterPath filled;
    filled.addRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * usageBarFill(index.data(AppUsageModel::FractionRole).toDouble()), kBar)), 3, 3);
    painter->fillPath(filled, theme.tealGreen);
    painter->restore();
}

AppUsageList::AppUsageList(QWidget *parent) : QListView(parent), m_model(new AppUsageModel(this))
{
    setObjectName(QStringLiteral("usageDay.appList"));
    setModel(m_model);
    setItemDelegate(new AppUsageDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    // HourlyUsageChart adds a row's pixel offset to the scroll bar's value, which works only while
    // the bar counts pixels and not items.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Headers and app rows differ in height, so the view must ask for the size of every row.
    setUniformItemSizes(false);
    viewport()->setAutoFillBackground(false);
}
