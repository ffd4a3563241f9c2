/*
 * Holds the rows of a flat list and moves them to a new set with the smallest signals it can. An
 * update runs in a fixed order: drop the rows that left, check that the rest keep their order,
 * insert the new ones, then compare contents position by position. Rows are matched by entry id,
 * and contents matter only in the last step. If order or count does not work out, the whole list
 * is replaced by a reset.
 */
#include "app/rules/app_list_model.h"

#include <QHash>

AppListModel::AppListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int AppListModel::rowCount(const QModelIndex &parent) const
{
    // A list row has no children, so a valid parent yields zero.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AppListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppRow &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r.name;
    case Qt::AccessibleDescriptionRole:
    case SummaryRole:
        return r.summary;
    case IdRole:
        return r.entry.id;
    case GameRole:
        return r.game;
    case BlockedRole:
        return r.blocked;
    case RestrictedRole:
        return r.restricted;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppListModel::roleNames() const
{
    // The base names are kept, so the standard roles stay reachable by name beside the added ones.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "appId");
    names.insert(SummaryRole, "summary");
    names.insert(GameRole, "game");
    names.insert(BlockedRole, "blocked");
    names.insert(RestrictedRole, "restricted");
    return names;
}

int AppListModel::rowOf(const QString &id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).entry.id == id)
            return i;
    }
    return -1;
}

bool AppListModel::removeLeft(const QList<AppRow> &rows)
{
    QHash<QString, int> next;
    next.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        next.insert(rows.at(i).entry.id, i);
    // Runs of rows that left, from the end so that the indexes hold.
    int last = int(m_rows.size()) - 1;
    while (last >= 0) {
        if (next.contains(m_rows.at(last).entry.id)) {
            --last;
            continue;
        }
        // The run grows backwards until a staying row. With A B C D going to A D, `last` stops at
        // C, `first` moves to B, and one signal covers rows 1 to 2.
        int first = last;
        while (first > 0 && !next.contains(m_rows.at(first - 1).entry.id))
            --first;
        beginRemoveRows({}, first, last);
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
    // The rows that stay must come in the new order.
    int previous = -1;
    for (const AppRow &r : std::as_const(m_rows)) {
        // Each row left has an entry in `next`, as the others were just removed. Going from A B to
        // B A gives positions 1 then 0, and the drop reports a changed order.
        const int at = next.value(r.entry.id);
        if (at < previous)
            return false;
        previous = at;
    }
    return true;
}

bool AppListModel::insertNew(const QList<AppRow> &rows)
{
    int at = 0;
    int j = 0;
    while (j < rows.size()) {
        if (at < m_rows.size() && m_rows.at(at).entry.id == rows.at(j).entry.id) {
            ++at;
            ++j;
            continue;
        }
        // A run of new rows before the next row that stays.
        int end = j;
        // With A D held and A B C D wanted, `kept` is D at index 1, so B and C form one run
        // inserted at 1. A null `kept` means no held rows remain, and the run takes all the rest.
        const QString *kept = at < m_rows.size() ? &m_rows.at(at).entry.id : nullptr;
        while (end < rows.size() && (!kept || rows.at(end).entry.id != *kept))
            ++end;
        beginInsertRows({}, at, at + (end - j) - 1);
        // Blank rows make the room in one move and are filled before endInsertRows(), so views are
        // told of them only when complete.
        m_rows.insert(at, end - j, AppRow{});
        for (int k = j; k < end; ++k)
            m_rows[at + (k - j)] = rows.at(k);
        endInsertRows();
        at += end - j;
        j = end;
    }
    return m_rows.size() == rows.size();
}

void AppListModel::setRows(QList<AppRow> rows)
{
    // The order of the calls matters: insertNew() relies on held rows already following the new
    // order, and is not run when removeLeft() fails. Removals signalled by then are complete, so
    // the reset starts from a consistent model.
    if (!removeLeft(rows) || !insertNew(rows)) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Same rows in the same order: report the ones whose content changed.
    for (int i = 0; i < m_rows.size();) {
        if (m_rows.at(i) == rows.at(i)) {
            ++i;
            continue;
        }
        // Neighbouring changed rows share one signal: changes at 2, 3 and 5 give 2 to 3, then 5
        // alone.
        int end = i;
        while (end < m_rows.size() && !(m_rows.at(end) == rows.at(end))) {
            m_rows[end] = rows.at(end);
            ++end;
        }
        Q_EMIT dataChanged(index(i), index(end - 1));
        i = end;
    }
}
