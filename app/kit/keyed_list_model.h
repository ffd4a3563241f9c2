#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// A list model over value records matched by a key (an id). setItems()
// turns a new list into the fewest row removals, moves, insertions and
// changed rows, so that views keep their selection, scroll position and
// per-row widgets for the rows that stayed. A key that comes twice keeps
// its first record. Subclasses give data() for their roles; KeyRole gives
// the key.
template<typename T>
class KeyedListModel : public QAbstractListModel
{
public:
    enum { KeyRole = Qt::UserRole };
    using KeyOf = std::function<QString(const T &)>;

    explicit KeyedListModel(KeyOf keyOf, QObject *parent = nullptr)
        : QAbstractListModel(parent), m_keyOf(std::move(keyOf))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_items.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        if (role == KeyRole)
            return m_keyOf(m_items.at(index.row()));
        return {};
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QAbstractListModel::roleNames();
        names.insert(KeyRole, "key");
        return names;
    }

    const QList<T> &items() const { return m_items; }
    const T &at(int row) const { return m_items.at(row); }
    QString keyAt(int row) const { return m_keyOf(m_items.at(row)); }
    // The row of the key, -1 when it is not in the list.
    int rowOf(const QString &key) const
    {
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_keyOf(m_items.at(i)) == key)
                return i;
        }
        return -1;
    }

    void setItems(QList<T> next)
    {
        dropRepeatedKeys(next);
        QSet<QString> nextKeys;
        for (const T &item : next)
            nextKeys.insert(m_keyOf(item));
        for (int i = int(m_items.size()) - 1; i >= 0; --i) {
            if (nextKeys.contains(m_keyOf(m_items.at(i))))
                continue;
            beginRemoveRows({}, i, i);
            m_items.removeAt(i);
            endRemoveRows();
        }
        for (int i = 0; i < next.size(); ++i) {
            const QString key = m_keyOf(next.at(i));
            const int found = findFrom(key, i);
            if (found < 0) {
                beginInsertRows({}, i, i);
                m_items.insert(i, next.at(i));
                endInsertRows();
                continue;
            }
            if (found != i) {
                beginMoveRows({}, found, found, {}, i);
                m_items.move(found, i);
                endMoveRows();
            }
            if (!(m_items.at(i) == next.at(i))) {
                m_items[i] = next.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
        }
    }

protected:
    // The key's role name and Qt's, with the subclass's roles.
    QHash<int, QByteArray> roleNamesWith(const QHash<int, QByteArray> &roles) const
    {
        QHash<int, QByteArray> names = KeyedListModel::roleNames();
        names.insert(roles);
        return names;
    }

    // Tells views that row `row` changed without a new record (for roles
    // that read state beside the records).
    void rowChanged(int row, const QList<int> &roles = {})
    {
        if (row >= 0 && row < m_items.size())
            Q_EMIT dataChanged(index(row), index(row), roles);
    }

private:
    int findFrom(const QString &key, int from) const
    {
        for (int j = from; j < m_items.size(); ++j) {
            if (m_keyOf(m_items.at(j)) == key)
                return j;
        }
        return -1;
    }

    void dropRepeatedKeys(QList<T> &list) const
    {
        QSet<QString> seen;
        for (int i = 0; i < list.size();) {
            const QString key = m_keyOf(list.at(i));
            if (seen.contains(key)) {
                list.removeAt(i);
            } else {
                seen.insert(key);
                ++i;
            }
        }
    }

    KeyOf m_keyOf;
    QList<T> m_items;
};
