#include "app/reports/web_history_list.h"

#include "app/kit/app_theme.h"
#include "app/reports/web_history_model.h"

#include <QHash>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLeft = 8;
constexpr int kIcon = 28;      // the icon's column
constexpr int kHeaderTop = 10; // above a header's line
constexpr int kHeaderBottom = 6;
constexpr int kUnderline = 2;

bool isHeader(const QModelIndex &index)
{
    return index.data(WebHistoryModel::HeaderRole).toBool();
}

// An icon drawn once into a pixmap: a colour glyph costs much more to draw
// row after row. Kept for the program's run (a handful: glyph, font,
// colour, pixel ratio); touched on the UI thread only.
const QPixmap &icon(const QString &glyph, const QFont &font, const QColor &colour, qreal ratio)
{
    static QHash<QString, QPixmap> icons;
    const QString key = glyph + QLatin1Char('/') + font.key() + QLatin1Char('/') + colour.name(QColor::HexArgb) +
                        QLatin1Char('/') + QString::number(ratio);
    auto it = icons.constFind(key);
    if (it != icons.cend())
        return *it;
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(glyph), metrics.height());
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, glyph);
    p.end();
    return *icons.insert(key, pixmap);
}

} // namespace

QSize WebHistoryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics title(option.font);
    const QFontMetrics small(appFont(TextStyle::caption, option.font));
    if (isHeader(index))
        return QSize(240, kHeaderTop + std::max(title.height(), small.height()) + kHeaderBottom + kUnderline + 4);
    const bool subtitle = !index.data(WebHistoryModel::SubtitleRole).toString().isEmpty();
    return QSize(240, 12 + title.height() + (subtitle ? small.height() : 0) + 2);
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
    const AppTheme &theme = currentTheme();
    const QRect r = option.rect.adjusted(4, 4, -4, 0);
    const QFont bold = appFont(TextStyle::strong, option.font);
    const QFont small = appFont(TextStyle::caption, option.font);
    const QRect line(r.left(), r.top() + kHeaderTop - 4, r.width(), r.height() - kHeaderTop - kHeaderBottom - kUnderline + 4);
    const QPixmap &clock = icon(QStringLiteral("🕒"), option.font, theme.accent, painter->device()->devicePixelRatioF());
    const QSize clockSize = clock.deviceIndependentSize().toSize();
    painter->drawPixmap(line.left(), line.top() + (line.height() - clockSize.height()) / 2, clock);
    const int clockWidth = clockSize.width() + 6;
    painter->setPen(theme.accent);
    painter->setFont(bold);
    const QString label = index.data(Qt::DisplayRole).toString();
    const int labelWidth = QFontMetrics(bold).horizontalAdvance(label);
    const int labelLeft = line.left() + clockWidth;
    painter->drawText(QRect(labelLeft, line.top(), labelWidth, line.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    const int titleLeft = labelLeft + labelWidth + 12;
    const int titleWidth = std::max(0, line.right() - titleLeft);
    painter->setFont(small);
    painter->setPen(theme.secondaryText);
    painter->drawText(QRect(titleLeft, line.top(), titleWidth, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                      QFontMetrics(small).elidedText(index.data(WebHistoryModel::TitleRole).toString(), Qt::ElideRight, titleWidth));
    painter->fillRect(QRect(r.left(), option.rect.bottom() - kUnderline - 3, r.width(), kUnderline), theme.brand);
}

void WebHistoryDelegate::paintSite(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme &theme = currentTheme();
    const QRect r = option.rect;
    const QFont small = appFont(TextStyle::caption, option.font);
    const QFontMetrics titleMetrics(option.font);
    const QFontMetrics smallMetrics(small);
    const bool blocked = index.data(WebHistoryModel::BlockedRole).toBool();
    const QPixmap &mark = icon(blocked ? QStringLiteral("⛔") : QStringLiteral("🌐"), option.font,
                               blocked ? theme.red : theme.secondaryText, painter->device()->devicePixelRatioF());
    painter->drawPixmap(r.left() + kLeft, r.top() + (r.height() - int(mark.deviceIndependentSize().height())) / 2, mark);
    int right = r.right() - 8;
    const QString trailing = index.data(WebHistoryModel::TrailingRole).toString();
    if (!trailing.isEmpty()) {
        painter->setFont(small);
        const int w = smallMetrics.horizontalAdvance(trailing);
        painter->drawText(QRect(right - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, trailing);
        right -= w + 10;
    }
    const int textLeft = r.left() + kLeft + kIcon;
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

void WebHistoryList::open(const QModelIndex &index)
{
    if (index.isValid() && !isHeader(index) && m_onOpen)
        m_onOpen(m_model->site(index));
}

void WebHistoryList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}
