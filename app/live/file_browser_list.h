#pragma once

#include "app/live/file_browser_entries.h"
#include "app/live/remote_files_session.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

// The entries a folder shows (or the places), in their order, plus one last
// row when the child sent only part of the folder. A new listing or another
// order replaces the rows at once (a model reset): a folder of tens of
// thousands of entries costs one reset, not a change per row.
class RemoteEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        PathRole = Qt::UserRole, // text; empty on the last row
        IsDirRole,               // bool
        IconRole,                // "storage" at the places, else the file-type icon's name
        DetailsRole,             // entryDetailsText inside a folder, empty at the places
        TrailingRole,            // Trailing
        MoreRole,                // bool: the row that says the folder was cut short
    };
    // What stands at a row's trailing end.
    enum class Trailing { none, download, arrow, menu };

    explicit RemoteEntryModel(QObject *parent = nullptr);

    // The entries shown, whether they are the places, and whether the
    // listing was cut short (one more row then).
    void setEntries(QList<RemoteFileEntry> entries, bool atPlaces, bool more);
    // A folder's entries in the order of the sort: the rows read the listing
    // through that order, so the entries are neither copied nor moved.
    void setSortedEntries(QList<RemoteFileEntry> entries, FsSort sort, bool more);
    int entryCount() const { return int(m_items.size()); }
    bool atPlaces() const { return m_atPlaces; }
    bool hasMoreRow() const { return m_more; }
    // The entry of a row; null on the last "more" row and out of range.
    const RemoteFileEntry *entryAt(const QModelIndex &index) const;
    // The row of the entry with that name, -1 when none.
    int rowOfName(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<RemoteFileEntry> m_items;
    QList<int> m_order; // row -> position in m_items; empty: the listed order
    bool m_atPlaces = true;
    bool m_more = false;
};

// Paints an entry row: its icon (folders in the accent colour), its name
// and details, and the trailing download button, arrow or menu button; the
// last "more" row as a small note. A click on the trailing button asks for
// its action, a click anywhere else on an entry row for the entry itself.
class RemoteEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RemoteEntryDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where a row's trailing button stands (in the view's viewport).
    QRect trailingRect(const QStyleOptionViewItem &option) const;
    QRect trailingRect(const QAbstractItemView *view, const QModelIndex &index) const;

Q_SIGNALS:
    void tapped(const QModelIndex &index);
    // `anchor`: the button's rectangle in global coordinates.
    void trailingClicked(const QModelIndex &index, const QRect &anchor);
};

// The scrolling list of a folder's entries over RemoteEntryModel: rows are
// painted only while in view, so a listing of any length opens and scrolls
// at the cost of one screenful. Keys: arrows, Page Up/Down, Home and End
// move the current row; Return or Enter opens it as a click does; the menu
// key (or Shift+F10) opens a folder row's menu.
class RemoteEntryList : public QListView {
    Q_OBJECT
public:
    explicit RemoteEntryList(RemoteEntryModel *model, QWidget *parent = nullptr);

    RemoteEntryModel *entryModel() const { return m_model; }
    RemoteEntryDelegate *entryDelegate() const { return m_delegate; }

Q_SIGNALS:
    // An entry row was clicked or opened with the keyboard.
    void entryTapped(const RemoteFileEntry &entry);
    // The trailing button of an entry row: download for a file, the menu
    // for a folder inside a folder (`anchor` in global coordinates).
    void downloadRequested(const RemoteFileEntry &entry);
    void menuRequested(const RemoteFileEntry &entry, const QRect &anchor);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void trailing(const QModelIndex &index, const QRect &anchor);

    RemoteEntryModel *m_model;
    RemoteEntryDelegate *m_delegate;
};
