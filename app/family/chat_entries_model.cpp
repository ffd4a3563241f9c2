/*
 * Holds the rows of one chat and merges messages that may arrive twice, as a pushed copy and as
 * the reply to a send. addWaiting appends a row, which attachReply or setFailed later settles by
 * its key, unless receive has filled it before. The set of ids stops a message from getting a
 * second row, and m_sorted tells insertSorted whether a binary search is valid. Row numbers shift
 * with inserts, removals and sorting, so callers hold on to keys.
 */
#include "app/family/chat_entries_model.h"

#include <algorithm>

ChatLine chatLineOf(const ChatMessage &message)
{
    return {message.id, message.fromChild, message.uid, message.by, message.text, message.at};
}

ChatLine chatLineOf(const DeviceChatMessage &message)
{
    // Device chat lines carry no account, and a missing sender name becomes an empty text.
    return {message.id, message.fromChild, std::nullopt, message.by.value_or(QString()), message.text, message.at};
}

ChatEntriesModel::ChatEntriesModel(std::function<bool(const ChatLine &)> isOwn, QObject *parent)
    : QAbstractListModel(parent), m_isOwn(std::move(isOwn))
{
}

int ChatEntriesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of the rows, and rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

bool ChatEntriesModel::isOwn(const ChatEntry &entry) const
{
    // A row without a message was typed here. For stored ones a missing callback means not own.
    return !entry.message || (m_isOwn && m_isOwn(*entry.message));
}

QVariant ChatEntriesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChatEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return e.text;
    case OwnRole:
        return isOwn(e);
    case SenderRole:
        // When set, the callback names every row, waiting ones too.
        if (m_senderOf)
            return m_senderOf(e);
        return e.message ? e.message->by : QString();
    case OwnSenderRole:
        return bool(m_senderOf);
    case TimeRole:
        return e.message ? QVariant(e.message->at) : QVariant();
    case FailedRole:
        return e.failed;
    case PendingRole:
        // This is true for failed rows as well, as they have no message either; FailedRole tells
        // the two apart.
        return !e.message;
    case FromChildRole:
        return e.message && e.message->fromChild;
    case KeyRole:
        return e.key;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatEntriesModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(TextRole, "text");
    names.insert(OwnRole, "own");
    names.insert(SenderRole, "sender");
    names.insert(TimeRole, "time");
    names.insert(FailedRole, "failed");
    names.insert(PendingRole, "pending");
    names.insert(FromChildRole, "fromChild");
    names.insert(KeyRole, "key");
    names.insert(OwnSenderRole, "ownSender");
    return names;
}

qint64 ChatEntriesModel::orderOf(const ChatEntry &entry)
{
    // Waiting rows share one order far above the stored ids, which places them at the end.
    return entry.message ? entry.message->id : kWaitingOrder;
}

ChatEntriesModel::Merge ChatEntriesModel::receive(const ChatLine &message, bool mayFillWaiting)
{
    if (m_ids.contains(message.id))
        return Merge::ignored;
    // A child's message is never one typed here.
    if (mayFillWaiting && !message.fromChild) {
        for (int row = 0; row < m_entries.size(); ++row) {
            ChatEntry &e = m_entries[row];
            // Failed rows are passed over, so a copy with the same text leaves them open for a
            // retry. The filled row keeps its key and its place.
            if (!e.message && !e.failed && e.text == message.text) {
                e.message = message;
                m_ids.insert(message.id);
                noteOrderAt(row);
                const QModelIndex i = index(row);
                Q_EMIT dataChanged(i, i);
                return Merge::filled;
            }
        }
    }
    ChatEntry entry;
    entry.key = m_nextKey++;
    entry.text = message.text;
    entry.message = message;
    m_ids.insert(message.id);
    insertSorted(std::move(entry));
    return Merge::added;
}

// Comparing with both neighbours is enough, since only this row's order changed. With two waiting
// rows, filling the second with id 11 leaves the first, of order 2^62, above it, so the flag is
// cleared. Nothing moves until insertSorted next runs.
void ChatEntriesModel::noteOrderAt(int row)
{
    const qint64 order = orderOf(m_entries.at(row));
    if ((row > 0 && orderOf(m_entries.at(row - 1)) > order)
        || (row + 1 < m_entries.size() && orderOf(m_entries.at(row + 1)) < order))
        m_sorted = false;
}

void ChatEntriesModel::insertSorted(ChatEntry entry)
{
    const qint64 order = orderOf(entry);
    // With ids 5 and 9 and one waiting row, a new id 7 goes to row 1. The search needs sorted
    // rows, hence the flag.
    if (m_sorted) {
        // After every row of a lower or equal order: the new row's place.
        const auto at = std::upper_bound(m_entries.cbegin(), m_entries.cend(), order,
                                         [](qint64 o, const ChatEntry &e) { return o < orderOf(e); });
        const int row = int(at - m_entries.cbegin());
        beginInsertRows({}, row, row);
        m_entries.insert(row, std::move(entry));
        endInsertRows();
        return;
    }
    // Out of order: append, then sort the whole list once (stable, so rows
    // of an equal order keep theirs).
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(std::move(entry));
    endInsertRows();
    Q_EMIT layoutAboutToBeChanged();
    // A layout change obliges the model to move persistent indexes itself. Their row keys are
    // noted before the sort and looked up after it, as the keys travel with the rows.
    const QModelIndexList before = persistentIndexList();
    QList<quint64> keys;
    for (const QModelIndex &i : before)
        keys << m_entries.at(i.row()).key;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const ChatEntry &a, const ChatEntry &b) { return orderOf(a) < orderOf(b); });
    QModelIndexList after;
    for (quint64 k : keys)
        after << index(rowOfKey(k));
    changePersistentIndexList(before, after);
    m_sorted = true;
    Q_EMIT layoutChanged();
}

// Appending cannot break the order, because no row ranks above a waiting one.
quint64 ChatEntriesModel::addWaiting(const QString &text)
{
    ChatEntry entry;
    entry.key = m_nextKey++;
    entry.text = text;
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    m_entries.append(std::move(entry));
    endInsertRows();
    // The entry was moved into the list, so the key is read from there.
    return m_entries.last().key;
}

// Say "ok" is sent twice, stored as 7 and 8, and the copy of 8 fills the first row. The reply 7
// for that row then fills the second through receive, and the reply 8 for the second is ignored as
// already held.
void ChatEntriesModel::attachReply(quint64 key, const ChatLine &reply)
{
    const int row = rowOfKey(key);
    if (row < 0)
        return;
    if (m_entries.at(row).message) {
        // A realtime copy filled the row first. Copies fill the rows of one
        // text in list order, so when two sends of that text were stored in
        // the other order the row holds the other send's message: it keeps
        // it, and the reply's message is merged as a copy would be.
        receive(reply, true);
        return;
    }
    // Both rows would show the same message, so the waiting one goes.
    if (m_ids.contains(reply.id)) {
        // The realtime copy came first and sits in a row of its own.
        if (m_entries.at(row).message && m_entries.at(row).message->id == reply.id)
            return;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
        return;
    }
    ChatEntry &e = m_entries[row];
    e.message = reply;
    e.failed = false;
    m_ids.insert(reply.id);
    // The row stays where it is, even if it now stands out of order.
    noteOrderAt(row);
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i);
}

void ChatEntriesModel::setFailed(quint64 key, bool failed)
{
    const int row = rowOfKey(key);
    // An unknown key or an unchanged state sends no signal.
    if (row < 0 || m_entries.at(row).failed == failed)
        return;
    m_entries[row].failed = failed;
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i);
}

// The pointer leads into the list, so use it before the next change to the rows.
const ChatEntry *ChatEntriesModel::entry(quint64 key) const
{
    const int row = rowOfKey(key);
    return row < 0 ? nullptr : &m_entries.at(row);
}

int ChatEntriesModel::rowOfKey(quint64 key) const
{
    // Waiting rows are at the end: search from there.
    for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
        if (m_entries.at(row).key == key)
            return row;
    }
    return -1;
}

void ChatEntriesModel::ownChanged()
{
    // An empty list has no first or last index to report.
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1), {OwnRole});
}
