#include "app/live/file_browser_list.h"
#include "app/kit/row_delegate_geometry.h"

#include "app/kit/app_theme.h"
#include "app/live/file_browser_entries.h"
#include "app/live/file_transfer_protocol.h"
#include "app/live/remote_view_text.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QToolTip>

namespace {

constexpr int kLeading = 16;
constexpr int kTrailingMargin = 12;
constexpr int kVertical = 8;
constexpr int kIconBox = 24;
constexpr int kGap = 8;
constexpr int kButton = 36;
constexpr int kMoreVertical = 8;

QString moreText()
{
    return remoteViewText(QStringLiteral("f.more"), {{QStringLiteral("n"), QStringLiteral("2000")}});
}

RemoteEntryModel::Trailing trailingOf(const QModelIndex &index)
{
    return RemoteEntryModel::Trailing(index.data(RemoteEntryModel::TrailingRole).toInt());
}


// The leading edge of the layout, whatever the text's own script.
Qt::Alignment leading(const QStyleOptionViewItem &option)
{
    return Qt::AlignAbsolute | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

// Draws a line of text in its own direction ("1 KB · 05/03/2025" reads the
// same in an Arabic list), at the layout's leading edge.
void drawLine(QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QString &text, int flags = 0)
{
    painter->setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter->drawText(rect, int(alignment) | flags, text);
}

QString trailingGlyph(RemoteEntryModel::Trailing trailing, Qt::LayoutDirection direction)
{
    switch (trailing) {
    case RemoteEntryModel::Trailing::download:
        return QStringLiteral("⬇");
    case RemoteEntryModel::Trailing::arrow:
        return direction == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›");
    case RemoteEntryModel::Trailing::menu:
        return QStringLiteral("⋮");
    case RemoteEntryModel::Trailing::none:
        break;
    }
    return {};
}

// A glyph drawn once into a picture and reused: colour emoji are costly to
// draw, and a screenful repeats the same few.
void drawGlyph(QPainter *painter, const QRect &box, const QString &glyph, const QFont &font, const QColor &colour)
{
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("files.glyph|%1|%2|%3|%4x%5|%6")
                            .arg(glyph, font.key(), colour.name(QColor::HexArgb))
                            .arg(box.width())
                            .arg(box.height())
                            .arg(dpr);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(box.size() * dpr);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRect(QPoint(), box.size()), Qt::AlignCenter, glyph);
        p.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(box.topLeft(), picture);
}

QString iconGlyph(const QString &icon)
{
    if (icon == u"storage")
        return QStringLiteral("🗄");
    static const QStringList names{"folder", "image", "video", "audio", "pdf", "text", "spreadsheet",
                                   "presentation", "archive", "package", "generic"};
    const qsizetype at = names.indexOf(icon);
    return fileTypeGlyph(at < 0 ? FileTypeIcon::generic : FileTypeIcon(at));
}

} // namespace

// --- Model -------------------------------------------------------------------------

RemoteEntryModel::RemoteEntryModel(QObject *parent) : QAbstractListModel(parent) {}

void RemoteEntryModel::setEntries(QList<RemoteFileEntry> entries, bool atPlaces, bool more)
{
    beginResetModel();
    m_items = std::move(entries);
    m_order.clear();
    m_atPlaces = atPlaces;
    m_more = more && !m_items.isEmpty();
    endResetModel();
}

void RemoteEntryModel::setSortedEntries(QList<RemoteFileEntry> entries, FsSort sort, bool more)
{
    QList<int> order = sortedOrder(entries, sort);
    beginResetModel();
    m_items = std::move(entries);
    m_order = std::move(order);
    m_atPlaces = false;
    m_more = more && !m_items.isEmpty();
    endResetModel();
}

const RemoteFileEntry *RemoteEntryModel::entryAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() >= m_items.size())
        return nullptr;
    return &m_items.at(m_order.isEmpty() ? index.row() : m_order.at(index.row()));
}

int RemoteEntryModel::rowOfName(const QString &name) const
{
    for (int row = 0; row < m_items.size(); ++row) {
        if (m_items.at(m_order.isEmpty() ? row : m_order.at(row)).name == name)
            return row;
    }
    return -1;
}

int RemoteEntryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size()) + (m_more ? 1 : 0);
}

QVariant RemoteEntryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RemoteFileEntry *entry = entryAt(index);
    if (!entry) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return moreText();
        case MoreRole:
            return true;
        case TrailingRole:
            return int(Trailing::none);
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return shownRemoteName(entry->name);
    case PathRole:
        return entry->path;
    case IsDirRole:
        return entry->isDir;
    case IconRole:
        return m_atPlaces ? QStringLiteral("storage") : toString(fileTypeIcon(*entry));
    case DetailsRole:
        return m_atPlaces ? QString() : entryDetailsText(*entry);
    case TrailingRole:
        if (!entry->isDir)
            return int(Trailing::download);
        return int(m_atPlaces ? Trailing::arrow : Trailing::menu);
    case MoreRole:
        return false;
    default:
        return {};
    }
}

Qt::ItemFlags RemoteEntryModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    // The note at the end is not an entry: the keyboard passes it by.
    return entryAt(index) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> RemoteEntryModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PathRole, "path");
    names.insert(IsDirRole, "isDir");
    names.insert(IconRole, "icon");
    names.insert(DetailsRole, "details");
    names.insert(TrailingRole, "trailing");
    names.insert(MoreRole, "more");
    return names;
}

// --- Delegate ----------------------------------------------------------------------

RemoteEntryDelegate::RemoteEntryDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QSize RemoteEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // One height for every row of a list (the view lays them out as
    // uniform): the places have no details line, a folder's rows have one.
    const auto *model = qobject_cast<const RemoteEntryModel *>(index.model());
    const bool atPlaces = !model || model->atPlaces();
    const int name = QFontMetrics(option.font).height();
    const int details = atPlaces ? 0 : QFontMetrics(appFont(TextStyle::caption, option.font)).height();
    const int height = std::max(kButton, name + details) + 2 * kVertical;
    return {option.rect.width() > 0 ? option.rect.width() : 360, height};
}

QRect RemoteEntryDelegate::trailingRect(const QStyleOptionViewItem &option) const
{
    const QRect r = option.rect;
    return placedInRow(option, QRect(r.right() - kTrailingMargin - kButton + 1, r.top() + (r.height() - kButton) / 2, kButton, kButton));
}

QRect RemoteEntryDelegate::trailingRect(const QAbstractItemView *view, const QModelIndex &index) const
{
    return trailingRect(rowOptionFor(view, index));
}

void RemoteEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme &theme = currentTheme();
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    const QFont caption = appFont(TextStyle::caption, option.font);
    if (index.data(RemoteEntryModel::MoreRole).toBool()) {
        painter->setFont(caption);
        painter->setPen(theme.secondaryText);
        const QRect text = r.adjusted(kLeading, kMoreVertical, -kLeading, -kMoreVertical);
        drawLine(painter, text, leading(option) | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString(), Qt::TextWordWrap);
        painter->restore();
        return;
    }

    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Selected))
        painter->fillRect(r, theme.mutedSurface);

    const bool isDir = index.data(RemoteEntryModel::IsDirRole).toBool();
    const QRect icon = placedInRow(option, QRect(r.left() + kLeading, r.top() + (r.height() - kIconBox) / 2, kIconBox, kIconBox));
    drawGlyph(painter, icon, iconGlyph(index.data(RemoteEntryModel::IconRole).toString()), appFont(TextStyle::headline, option.font),
              isDir ? theme.accent : theme.text);

    const RemoteEntryModel::Trailing trailing = trailingOf(index);
    const int textLeft = r.left() + kLeading + kIconBox + kGap;
    const int textRight = r.right() - kTrailingMargin - kButton - kGap / 2;
    const QRect textArea = placedInRow(option, QRect(textLeft, r.top(), std::max(0, textRight - textLeft), r.height()));
    const QString details = index.data(RemoteEntryModel::DetailsRole).toString();
    const QFontMetrics nameMetrics(option.font);
    const QFontMetrics captionMetrics(caption);
    QRect nameLine = textArea;
    if (!details.isEmpty()) {
        const int both = nameMetrics.height() + captionMetrics.height();
        nameLine = QRect(textArea.left(), r.top() + (r.height() - both) / 2, textArea.width(), nameMetrics.height());
        const QRect detailsLine(textArea.left(), nameLine.bottom() + 1, textArea.width(), captionMetrics.height());
        painter->setFont(caption);
        painter->setPen(theme.secondaryText);
        drawLine(painter, detailsLine, leading(option) | Qt::AlignVCenter,
                 captionMetrics.elidedText(details, Qt::ElideRight, detailsLine.width()));
    }
    painter->setFont(option.font);
    painter->setPen(theme.text);
    // A name is one line: line breaks in it read as blanks, never over the
    // next row.
    QString name = index.data(Qt::DisplayRole).toString();
    for (QChar &c : name) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    drawLine(painter, nameLine, leading(option) | Qt::AlignVCenter,
             nameMetrics.elidedText(name, Qt::ElideRight, nameLine.width()), Qt::TextSingleLine);

    // The trailing button: download in the accent (a text button), the
    // menu in the text colour, the arrow (not a button) in the secondary one.
    const QRect button = trailingRect(option);
    if (trailing == RemoteEntryModel::Trailing::arrow)
        drawGlyph(painter, button, trailingGlyph(trailing, option.direction), appFont(TextStyle::semibold, option.font), theme.secondaryText);
    else if (trailing != RemoteEntryModel::Trailing::none)
        drawGlyph(painter, button, trailingGlyph(trailing, option.direction), appFont(TextStyle::sectionTitle, option.font),
                  trailing == RemoteEntryModel::Trailing::download ? theme.accent : theme.text);
    painter->restore();
}

bool RemoteEntryDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(at))
        return false;
    if (index.data(RemoteEntryModel::MoreRole).toBool())
        return true;
    const RemoteEntryModel::Trailing trailing = trailingOf(index);
    const QRect button = trailingRect(option);
    if ((trailing == RemoteEntryModel::Trailing::download || trailing == RemoteEntryModel::Trailing::menu) && button.contains(at)) {
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const QRect anchor = view ? QRect(view->viewport()->mapToGlobal(button.topLeft()), button.size()) : button;
        Q_EMIT trailingClicked(index, anchor);
    } else {
        Q_EMIT tapped(index);
    }
    return true;
}

bool RemoteEntryDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && trailingOf(index) == RemoteEntryModel::Trailing::download &&
        trailingRect(option).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), remoteViewText(QStringLiteral("f.get")), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// --- View --------------------------------------------------------------------------

RemoteEntryList::RemoteEntryList(RemoteEntryModel *model, QWidget *parent)
    : QListView(parent), m_model(model), m_delegate(new RemoteEntryDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
    connect(m_delegate, &RemoteEntryDelegate::tapped, this, [this](const QModelIndex &index) {
        if (const RemoteFileEntry *entry = m_model->entryAt(index))
            Q_EMIT entryTapped(*entry);
    });
    connect(m_delegate, &RemoteEntryDelegate::trailingClicked, this, &RemoteEntryList::trailing);
}

void RemoteEntryList::trailing(const QModelIndex &index, const QRect &anchor)
{
    const RemoteFileEntry *entry = m_model->entryAt(index);
    if (!entry)
        return;
    // Copied: the handler may replace the model's rows.
    const RemoteFileEntry chosen = *entry;
    switch (trailingOf(index)) {
    case RemoteEntryModel::Trailing::download:
        Q_EMIT downloadRequested(chosen);
        break;
    case RemoteEntryModel::Trailing::menu:
        Q_EMIT menuRequested(chosen, anchor);
        break;
    case RemoteEntryModel::Trailing::arrow:
    case RemoteEntryModel::Trailing::none:
        break;
    }
}

void RemoteEntryList::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const RemoteFileEntry *entry = m_model->entryAt(current)) {
            const RemoteFileEntry chosen = *entry;
            Q_EMIT entryTapped(chosen);
        }
        return;
    }
    if ((event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) &&
        trailingOf(current) == RemoteEntryModel::Trailing::menu) {
        const QRect button = m_delegate->trailingRect(this, current);
        trailing(current, QRect(viewport()->mapToGlobal(button.topLeft()), button.size()));
        return;
    }
    QListView::keyPressEvent(event);
}

QModelIndex RemoteEntryList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // End, Page Down and Down stop on the last entry, before the note.
    const int last = m_model->entryCount() - 1;
    if (last < 0)
        return {};
    if (action == MoveEnd)
        return m_model->index(last);
    const QModelIndex next = QListView::moveCursor(action, modifiers);
    return next.isValid() && next.row() > last ? m_model->index(last) : next;
}
