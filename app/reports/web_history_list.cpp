/*
 * Draws the rows of the web history and turns a click or Enter into opening a site. The view asks
 * the delegate for a row's height and later to paint it; both steps branch on the model's header
 * role, so hour headers and sites can share one list. The painting offsets must fit the heights
 * worked out here. Mouse and keyboard end in the same method, which filters out headers before it
 * passes the model's site to the stored callback.
 */
#include "app/reports/web_history_list.h"

#include "app/kit/app_theme.h"
#include "app/reports/hour_section_paint.h"
#include "app/reports/web_history_model.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLeft = 8;
constexpr int kIcon = 28; // the icon's column

bool isHeader(const QModelIndex &index)
{
    return index.data(WebHistoryModel::HeaderRole).toBool();
}

} // namespace

const WebHistoryDelegate::Heights &WebHistoryDelegate::heightsFor(const QStyleOptionViewItem &option) const
{
    // The font is the cache key: a new font on the list rebuilds the heights, any other call
    // reuses them.
    if (!m_heights || m_heights->font != option.font) {
        const QFontMetrics title(option.font);
        const QFontMetrics small(appFont(TextStyle::caption, option.font));
        // With a title 16 high and a caption 13 high, a site row is 12 + 16 + 2 = 30, or 43 with a
        // subtitle. paintSite starts the title 6 below the top, so the subtitle ends at 35 and 8
        // remain below it.
        const int site = 12 + title.height() + 2;
        m_heights = Heights{option.font, hourHeaderSizeHint(option).height(), site, site + small.height()};
    }
    return *m_heights;
}

QSize WebHistoryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Heights &heights = heightsFor(option);
    if (isHeader(index))
        return QSize(240, heights.header);
    // paintSite draws its second line on the same test; if the two differed, the subtitle would be
    // cut off or leave a gap.
    const bool subtitle = !index.data(WebHistoryModel::SubtitleRole).toString().isEmpty();
    return QSize(240, subtitle ? heights.siteWithSubtitle : heights.site);
}

void WebHistoryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (isHeader(index))
        paintHeader(painter, option, index);
    else
        paintSite(painter, option, index);
    painter->restore();
}

void WebHistoryDelegate::paintHeader(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintHourHeader(painter, option, index.data(Qt::DisplayRole).toString(), index.data(WebHistoryModel::TitleRole).toString());
}

void WebHistoryDelegate::paintSite(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme &theme = currentTheme();
    const QRect r = option.rect;
    const QFont small = appFont(TextStyle::caption, option.font);
    const QFontMetrics titleMetrics(option.font);
    const QFontMetrics smallMetrics(small);
    const bool blocked = index.data(WebHistoryModel::BlockedRole).toBool();
    // The glyph is requested at the screen's pixel ratio, so centring it below needs its
    // device-independent height.
    const QPixmap &mark = glyphPixmap(blocked ? QStringLiteral("⛔") : QStringLiteral("🌐"), option.font,
                               blocked ? theme.red : theme.secondaryText, painter->device()->devicePixelRatioF());
    painter->drawPixmap(r.left() + kLeft, r.top() + (r.height() - int(mark.deviceIndependentSize().height())) / 2, mark);
    // The trailing text claims its width first and the title gets the rest. In a row from 0 to
    // 308, a 40 wide count moves the edge from 300 to 250, which leaves 250 - 36 = 214 for the
    // title.
    int right = r.right() - 8;
    const QString trailing = index.data(WebHistoryModel::TrailingRole).toString();
    if (!trailing.isEmpty()) {
        painter->setFont(small);
        const int w = smallMetrics.horizontalAdvance(trailing);
        painter->drawText(QRect(right - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, trailing);
        right -= w + 10;
    }
    const int textLeft = r.left() + kLeft + kIcon;
    // A very narrow row would otherwise give a negative width.
    const int textWidth = std::max(0, right - textLeft);
    painter->setFont(option.font);
    painter->setPen(theme.text);
    painter->drawText(QRect(textLeft, r.top() + 6, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    const QString subtitle = index.data(WebHistoryModel::SubtitleRole).toString();
    if (!subtitle.isEmpty()) {
        painter->setFont(small);
        painter->setPen(theme.secondaryText);
        painter->drawText(QRect(textLeft, r.top() + 6 + titleMetrics.height(), textWidth, smallMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(subtitle, Qt::ElideRight, textWidth));
    }
}

WebHistoryList::WebHistoryList(std::function<void(const SiteUsage &)> onOpen, QWidget *parent)
    : QListView(parent), m_model(new WebHistoryModel(this)), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("webHistory.list"));
    setModel(m_model);
    setItemDelegate(new WebHistoryDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(this, &QListView::clicked, this, &WebHistoryList::open);
}

// The index is invalid when Enter is pressed with no current row, and the callback may be empty;
// both cases do nothing.
void WebHistoryList::open(const QModelIndex &index)
{
    if (index.isValid() && !isHeader(index) && m_onOpen)
        m_onOpen(m_model->site(index));
}

void WebHistoryList::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter are used up here; other keys go on to the base class, which
    // moves the current row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}
