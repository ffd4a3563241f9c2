#pragma once

#include "app/family/chat_entries_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ChatInput;
class ChatListView;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

// The body both chat screens share: the conversation (a progress mark
// while the history loads, the rows, or the empty text), and the input bar
// with its send button. It merges what arrives and sends what is typed;
// the screen says how a text goes to the service.
class ChatPanel : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString empty;
        QString hint;
        QString send;
        QString failed;
    };
    // Posts one text; yields the stored message.
    using Post = std::function<QCoro::Task<ChatLine>(QString text)>;

    ChatPanel(Texts texts, std::function<bool(const ChatLine &)> isOwn, QWidget *parent = nullptr);

    ChatEntriesModel &model() const { return *m_model; }
    ChatListView *view() const { return m_view; }
    ChatInput *input() const { return m_input; }

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // Without the input bar (a member who only reads).
    void setInputShown(bool shown);
    // The poster of the sends; none sends nothing.
    void setPost(Post post) { m_post = std::move(post); }

    // Merges a message; with `scroll` the list moves to its end (only when
    // the message changed something).
    ChatEntriesModel::Merge receive(const ChatLine &message, bool mayFillWaiting, bool scroll = true);
    // Sends the field's trimmed text (none: a failed row's text again, in
    // its place). A blank text sends nothing and leaves the field as it is.
    void send(std::optional<quint64> retryKey = std::nullopt);
    void scrollToEnd();

    // Hands each message of the loaded history to `each` (no scrolling); a
    // failed load ends it without a word. Then loading ends and the list
    // moves to its end, while the panel is there.
    template <typename Message>
    static QCoro::Task<> loadHistory(ChatPanel *panel, QCoro::Task<QList<Message>> history,
                                     std::function<void(const Message &)> each)
    {
        QPointer<ChatPanel> self(panel);
        try {
            const QList<Message> messages = co_await std::move(history);
            if (self) {
                for (const Message &m : messages)
                    each(m);
            }
        } catch (const std::exception &) {
            // What the realtime channel brings is all there is.
        }
        if (!self)
            co_return;
        self->setLoading(false);
        self->scrollToEnd();
    }

private:
    static QCoro::Task<> post(ChatPanel *panel, quint64 key, QString text, Post post);
    void applyShown();

    ChatEntriesModel *m_model;
    ChatListView *m_view;
    QLabel *m_empty;
    QProgressBar *m_progress;
    QStackedLayout *m_stack;
    QWidget *m_inputBar;
    ChatInput *m_input;
    QPushButton *m_send;
    Post m_post;
    bool m_loading = true;
};
