/*
 * Draws the rows of a chat as bubbles, scrolls the list that holds them and keeps the input field
 * within its length and height. The view asks the delegate for each row's size, which is only
 * estimated for settled rows far from the end; painting lays the row out exactly, corrects the
 * kept size where it was off and has the view lay out again. Exact sizes and painting share one
 * layout function, so a bubble is drawn as it was measured. Kept sizes go by row key and hold for
 * a single width, so a new width drops them all and a removed row is forgotten.
 */
#include "app/family/chat_view.h"

#include "app/family/chat_entries_model.h"
#include "app/kit/app_theme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace {

// Full at the sides, but halved above and below: 4 over and 4 under each bubble, so neighbours
// stand 8 apart.
constexpr int kOuter = 8;     // space around a bubble
constexpr int kPadding = 10;  // inside a bubble
constexpr int kSideGap = 56;  // the far side a bubble leaves free
constexpr int kRadius = 14;

// The failure note goes before the time. A row without a valid time has an empty foot, but
// rowHeight() still counts its line.
QString footText(const QModelIndex &index, const QString &failedNote)
{
    if (index.data(ChatEntriesModel::FailedRole).toBool())
        return failedNote;
    const QDateTime at = index.data(ChatEntriesModel::TimeRole).toDateTime();
    return at.isValid() ? QLocale().toString(at.time(), QLocale::ShortFormat) : QString();
}

// An own row is named only where the model asks for it, and an empty name takes no line.
bool showsSender(const QModelIndex &index)
{
    const bool own = index.data(ChatEntriesModel::OwnRole).toBool();
    return (!own || index.data(ChatEntriesModel::OwnSenderRole).toBool())
           && !index.data(ChatEntriesModel::SenderRole).toString().isEmpty();
}

} // namespace

ChatBubbleDelegate::ChatBubbleDelegate(QString failedNote, QObject *parent)
    : QStyledItemDelegate(parent), m_failedNote(std::move(failedNote))
{
}

// A row 400 wide leaves 400 - 16 - 56 - 20 = 308 for the text. Below a row width of 172 the floor
// of 80 applies, so wrapping has a usable width even before the view is laid out.
int ChatBubbleDelegate::maxTextWidth(int rowWidth)
{
    return qMax(80, rowWidth - 2 * kOuter - kSideGap - 2 * kPadding);
}

// Height of the whole row, with the outer space; the bubble itself is kOuter less. Estimated and
// exact sizes both come from here, so they can differ only by the text height. With a small font
// 15 high, a sender and a text of 40: 8 + 20 + 17 + 40 + 2 + 15 = 102.
int ChatBubbleDelegate::rowHeight(bool sender, int textHeight)
{
    const QFontMetrics small(currentTheme().small);
    return kOuter + 2 * kPadding + (sender ? small.height() + 2 : 0) + textHeight + 2 + small.height();
}

// The rectangles are in the coordinates of option.rect, ready for painting. Only its width, left
// and top count, not its height, which may still be an estimate.
ChatBubbleDelegate::Layout ChatBubbleDelegate::layoutFor(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme &theme = currentTheme();
    const QFontMetrics body(theme.body);
    const QFontMetrics small(theme.small);
    const bool own = index.data(ChatEntriesModel::OwnRole).toBool();
    const int maxText = maxTextWidth(option.rect.width());
    const QString text = index.data(ChatEntriesModel::TextRole).toString();
    const QRect textBox = body.boundingRect(QRect(0, 0, maxText, 100000), Qt::TextWordWrap, text);
    const bool sender = showsSender(index);
    const QString senderText = sender ? index.data(ChatEntriesModel::SenderRole).toString() : QString();
    const QString foot = footText(index, m_failedNote);
    int inner = qMax(textBox.width(), small.horizontalAdvance(foot));
    if (sender)
        inner = qMax(inner, qMin(maxText, small.horizontalAdvance(senderText)));
    // A word that cannot be broken may measure wider than maxText, and so may the foot; the bubble
    // still ends at the maximum.
    inner = qMin(inner, maxText);
    Layout l;
    int y = option.rect.top() + kOuter / 2 + kPadding;
    const int bubbleWidth = inner + 2 * kPadding;
    // QRect::right() is the last pixel inside, hence the + 1. For a row from 0 to 399 and a bubble
    // 100 wide, left is 292 and the bubble ends at 391, with 8 free.
    const int left = own ? option.rect.right() - kOuter - bubbleWidth + 1 : option.rect.left() + kOuter;
    if (sender) {
        l.sender = QRect(left + kPadding, y, inner, small.height());
        y += small.height() + 2;
    }
    l.text = QRect(left + kPadding, y, inner, textBox.height());
    y += textBox.height() + 2;
    l.foot = QRect(left + kPadding, y, inner, small.height());
    l.bubble = QRect(left, option.rect.top() + kOuter / 2, bubbleWidth, rowHeight(sender, textBox.height()) - kOuter);
    return l;
}

// With 308 for the text and an average character of 7, a line holds 44, so 100 characters count as
// (100 + 43) / 44 = 3 lines. An empty line still counts as one.
int ChatBubbleDelegate::estimatedTextHeight(const QString &text, int maxText) const
{
    // Lines from the average character width; each line count's height is
    // measured once per width.
    const QFontMetrics body(currentTheme().body);
    const qsizetype perLine = qMax(1, maxText / qMax(1, body.averageCharWidth()));
    qsizetype lines = 0;
    for (QStringView part : QStringView(text).split(u'\n'))
        lines += qMax<qsizetype>(1, (part.size() + perLine - 1) / perLine);
    // The cap bounds the sample text below; painting puts a longer text right.
    const int n = int(qMin<qsizetype>(lines, 1000));
    auto it = m_textHeights.constFind(n);
    if (it == m_textHeights.cend()) {
        QStringList sample(n, QStringLiteral("X"));
        it = m_textHeights.insert(n, body.boundingRect(QRect(0, 0, maxText, 100000), Qt::TextWordWrap,
                                                       sample.join(QLatin1Char('\n'))).height());
    }
    return *it;
}

QSize ChatBubbleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A caller without a width (the view's own size queries) gets the size
    // at the width of the last layout, so it neither empties nor misses the
    // kept sizes.
    QStyleOptionViewItem o = option;
    if (o.rect.width() <= 0 && m_width > 0)
        o.rect.setWidth(m_width);
    // Both caches were measured for the old width, so they must go before the lookup below could
    // return a stale size.
    if (o.rect.width() != m_width) {
        m_sizes.clear();
        m_textHeights.clear();
        m_width = o.rect.width();
    }
    const quint64 key = index.data(ChatEntriesModel::KeyRole).toULongLong();
    // A row's look changes with its state: only settled rows are kept.
    const bool settled = !index.data(ChatEntriesModel::PendingRole).toBool();
    if (settled) {
        const auto it = m_sizes.constFind(key);
        if (it != m_sizes.cend())
            return it->size;
    }
    // Wrapping a text is what a row costs: only the rows at the end, where
    // a chat opens, are measured exactly; the others are estimated and
    // measured when they are first painted.
    const bool nearEnd = index.row() >= index.model()->rowCount() - kExactTail;
    QSize size;
    // With 200 rows, rows 136 to 199 are measured exactly, and so is a pending row wherever it
    // stands.
    if (settled && !nearEnd) {
        const int textHeight = estimatedTextHeight(index.data(ChatEntriesModel::TextRole).toString(), maxTextWidth(o.rect.width()));
        size = QSize(o.rect.width(), rowHeight(showsSender(index), textHeight));
    } else {
        o.rect.moveTop(0);
        size = QSize(o.rect.width(), layoutFor(o, index).bubble.height() + kOuter);
    }
    // The flag tells keepExact() whether painting still has to replace this size. A row measured
    // at the end stays exact when later rows push it up.
    if (settled)
        m_sizes.insert(key, Kept{size, nearEnd});
    return size;
}

// Does nothing for a width other than the kept one, for pending rows, which have no entry, and for
// rows already exact. So a row asks for a new layout at most once while its entry is kept, and not
// at all if the estimate was right.
void ChatBubbleDelegate::keepExact(const QModelIndex &index, const Layout &layout, int rowWidth) const
{
    if (rowWidth != m_width)
        return;
    const auto it = m_sizes.find(index.data(ChatEntriesModel::KeyRole).toULongLong());
    if (it == m_sizes.end() || it->exact)
        return;
    const QSize exact(rowWidth, layout.bubble.height() + kOuter);
    it->exact = true;
    if (it->size == exact)
        return;
    // Stored before the signal, because the layout that follows reads it through sizeHint().
    it->size = exact;
    // The view lays the rows out again with the measured height.
    Q_EMIT const_cast<ChatBubbleDelegate *>(this)->sizeHintChanged(index);
}

void ChatBubbleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme &theme = currentTheme();
    const Layout l = layoutFor(option, index);
    keepExact(index, l, option.rect.width());
    const bool own = index.data(ChatEntriesModel::OwnRole).toBool();
    const bool child = index.data(ChatEntriesModel::FromChildRole).toBool();
    const bool failed = index.data(ChatEntriesModel::FailedRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Own messages on the accent; the others, and a failed own one, on the
    // surface with an outline, so the text keeps its contrast in both themes.
    const bool accent = own && !failed;
    QPainterPath path;
    // The outline is 1 wide and centred on the path; the inset of half a pixel keeps it inside the
    // bubble and sharp.
    path.addRoundedRect(QRectF(l.bubble).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->fillPath(path, accent ? theme.accent : theme.surface);
    if (!accent) {
        painter->setPen(QPen(failed ? theme.error : theme.cardOutline, 1));
        painter->drawPath(path);
    }
    const QColor ink = own && !failed ? theme.onAccent : theme.text;
    if (!l.sender.isNull()) {
        // Set before the name is cut, since painter->fontMetrics() measures with the painter's
        // current font.
        painter->setFont(appFont(TextStyle::semibold, theme.small));
        QColor senderColour = child ? theme.brand : theme.secondaryText;
        if (accent) { // on the accent, in the foot's colour
            senderColour = theme.onAccent;
            senderColour.setAlphaF(0.8);
        }
        painter->setPen(senderColour);
        painter->drawText(l.sender, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(ChatEntriesModel::SenderRole).toString(), Qt::ElideRight, l.sender.width()));
    }
    // Font and wrap flag must match the measuring in layoutFor(), or the lines break elsewhere and
    // run out of the text rectangle.
    painter->setFont(theme.body);
    painter->setPen(ink);
    painter->drawText(l.text, Qt::TextWordWrap | Qt::AlignLeft, index.data(ChatEntriesModel::TextRole).toString());
    painter->setFont(theme.small);
    QColor footColour = own && !failed ? theme.onAccent : theme.secondaryText;
    if (failed)
        footColour = theme.error;
    else if (own)
        footColour.setAlphaF(0.8);
    painter->setPen(footColour);
    painter->drawText(l.foot, (own ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, footText(index, m_failedNote));
    painter->restore();
}

ChatListView::ChatListView(ChatEntriesModel *model, QString failedNote, QWidget *parent)
    : QListView(parent), m_delegate(new ChatBubbleDelegate(std::move(failedNote), this))
{
    setModel(model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // A bubble can be taller than the view, and scrollToEnd() animates the bar's value, which
    // moves smoothly only in pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // The keys can be read only while the rows are still in the model, so this listens before the
    // removal, not after it. Both first and last are included.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, model](const QModelIndex &, int first, int last) {
        for (int row = first; row <= last; ++row)
            m_delegate->forget(model->index(row, 0).data(ChatEntriesModel::KeyRole).toULongLong());
    });
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (index.data(ChatEntriesModel::FailedRole).toBool())
            Q_EMIT retryRequested(index.data(ChatEntriesModel::KeyRole).toULongLong());
    });
}

// The zero timer lets pending events run first, so that maximum() is read later than the call. A
// view hidden by then is not scrolled, and the request is not kept for when it shows.
void ChatListView::scrollToEnd()
{
    QPointer<ChatListView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible())
            return;
        QScrollBar *bar = self->verticalScrollBar();
        auto *animation = new QPropertyAnimation(bar, "value", self);
        animation->setDuration(200);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setStartValue(bar->value());
        // Fixed at the start: rows that come during the animation need another call to be reached.
        animation->setEndValue(bar->maximum());
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// The delayed layout asks sizeHint() again, which notices the new width and drops the old sizes.
void ChatListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Wrapped heights change with the width.
    scheduleDelayedItemsLayout();
}

ChatInput::ChatInput(const QString &hint, QWidget *parent) : QPlainTextEdit(parent)
{
    setPlaceholderText(hint);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cut first, so that the height fits the text that stays.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        keepWithinLimit();
        fitHeight();
    });
    fitHeight();
}

// Shift alone decides: Enter with any other modifier submits too, and no line break gets into the
// text.
void ChatInput::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        Q_EMIT submitted();
        return;
    }
    if (enter) {
        // In a full field a break in the middle would push out the last character, so none is
        // inserted.
        if (toPlainText().size() < kMaxLength)
            insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Takes only the plain text, cut to the room left. The selection counts as room because the paste
// replaces it: with 990 characters, 20 of them selected, 30 fit and the field ends at 1000.
void ChatInput::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        return;
    const int room = kMaxLength - int(toPlainText().size()) + int(textCursor().selectedText().size());
    if (room <= 0)
        return;
    insertPlainText(source->text().left(room));
}

// The cut is at the end of the text, not at the caret. Typing at position 10 of a full field keeps
// the new character, drops the last one and leaves the caret at 11.
void ChatInput::keepWithinLimit()
{
    const QString all = toPlainText();
    if (all.size() <= kMaxLength)
        return;
    // Typing past the limit: drop what does not fit, keep the caret.
    QTextCursor cursor = textCursor();
    const int position = qMin(cursor.position(), kMaxLength);
    // Without it, replacing the text would send textChanged and run the connected handler again
    // from within itself.
    QSignalBlocker block(this);
    setPlainText(all.left(kMaxLength));
    // Replacing the text moved the caret to the start, so a fresh cursor is set to the remembered
    // position.
    cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

// Counts lines as wrapped, not paragraphs: two paragraphs of three lines and one make four. A
// block not laid out yet counts as one; past five lines the height stays and the text scrolls.
void ChatInput::fitHeight()
{
    const QFontMetrics metrics(font());
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = qBound(1, lines, 5);
    const int margins = int(document()->documentMargin() * 2) + contentsMargins().top() + contentsMargins().bottom();
    setFixedHeight(lines * metrics.lineSpacing() + margins + 4);
}
