#pragma once

#include "app/service/chat_message.h"
#include "app/service/device_chat_message.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A stored chat message as both chats show it.
struct ChatLine {
    qint64 id = 0;
    bool fromChild = false;
    std::optional<QString> uid; // a parent's account, group chats only
    QString by;                 // the shown sender name
    QString text;
    QDateTime at;
    bool operator==(const ChatLine &) const = default;
};
ChatLine chatLineOf(const ChatMessage &message);
ChatLine chatLineOf(const DeviceChatMessage &message);

// One row of a conversation: a stored message, or a text typed here that
// is on its way (no message) or failed to go.
struct ChatEntry {
    quint64 key = 0; // this list's own handle of the row
    QString text;
    std::optional<ChatLine> message;
    bool failed = false;
};

// The rows of one chat, ordered by message id with the entries still on
// their way after all stored ones. A message adds a row only when no row
// holds its id; a parent's own message first fills the earliest waiting
// row of the same text. Adding keeps the rows that were there (one row
// inserted, none rebuilt), so a pushed message costs little in a long chat.
class ChatEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        TextRole = Qt::UserRole + 1,
        OwnRole,
        SenderRole,
        TimeRole,
        FailedRole,
        PendingRole,
        FromChildRole,
        KeyRole,
        OwnSenderRole, // the parent's own bubbles are labelled too
    };
    enum class Merge { ignored, filled, added };

    // `isOwn` tells whether a stored message is the signed-in parent's
    // (drawn on the right); a row without a message always is.
    explicit ChatEntriesModel(std::function<bool(const ChatLine &)> isOwn, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Who wrote a row, as its bubble names it; without one a stored
    // message's `by`, and the parent's own rows carry no label.
    void setSenderOf(std::function<QString(const ChatEntry &)> senderOf) { m_senderOf = std::move(senderOf); }

    const QList<ChatEntry> &entries() const { return m_entries; }
    bool isOwn(const ChatEntry &entry) const;

    // Merges one message; `mayFillWaiting` lets it fill a waiting row (a
    // child's message never does).
    Merge receive(const ChatLine &message, bool mayFillWaiting);
    // Appends a waiting row for a text typed here; its key.
    quint64 addWaiting(const QString &text);
    // The service stored the row's text as `reply`: the row takes it, or
    // goes when another row already holds that message. A row a copy of
    // another send filled keeps that one; the reply is then merged as a copy.
    void attachReply(quint64 key, const ChatLine &reply);
    void setFailed(quint64 key, bool failed);
    const ChatEntry *entry(quint64 key) const;
    int rowOfKey(quint64 key) const;
    bool holds(qint64 messageId) const { return m_ids.contains(messageId); }
    // Tells the view that who is "own" may have changed.
    void ownChanged();

private:
    static constexpr qint64 kWaitingOrder = qint64(1) << 62;
    static qint64 orderOf(const ChatEntry &entry);
    void insertSorted(ChatEntry entry);
    // A row that took a message in place may stand out of order.
    void noteOrderAt(int row);

    std::function<QString(const ChatEntry &)> m_senderOf;
    std::function<bool(const ChatLine &)> m_isOwn;
    QList<ChatEntry> m_entries;
    QSet<qint64> m_ids; // the message ids the rows hold
    quint64 m_nextKey = 1;
    bool m_sorted = true; // the rows are in order (a filled row may break it)
};
