/*
 * Shows one chat above an input bar and sends what is typed there. send puts a waiting row into
 * the model and starts post, which awaits the m_post callback and reports back to the row by its
 * key. Messages from elsewhere enter through receive. applyShown chooses between the progress,
 * list and empty pages, and runs when rows come or go or the loading state changes.
 */
#include "app/family/chat_panel.h"

#include "app/family/chat_view.h"
#include "app/kit/app_theme.h"
#include "app/service/detached_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

ChatPanel::ChatPanel(Texts texts, std::function<bool(const ChatLine &)> isOwn, QWidget *parent)
    : QWidget(parent), m_model(new ChatEntriesModel(std::move(isOwn), this))
{
    setObjectName(QStringLiteral("chatPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *area = new QWidget(this);
    m_stack = new QStackedLayout(area);
    auto *progressPage = new QWidget(area);
    auto *progressColumn = new QVBoxLayout(progressPage);
    m_progress = new QProgressBar(progressPage);
    m_progress->setObjectName(QStringLiteral("chatLoading"));
    // An equal minimum and maximum gives a busy bar without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(160);
    progressColumn->addWidget(m_progress, 0, Qt::AlignCenter);
    m_stack->addWidget(progressPage);
    m_view = new ChatListView(m_model, texts.failed, area);
    m_view->setObjectName(QStringLiteral("chatList"));
    m_stack->addWidget(m_view);
    m_empty = new QLabel(texts.empty, area);
    m_empty->setObjectName(QStringLiteral("chatEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(32, 32, 32, 32);
    setStyleRole(m_empty, QStringLiteral("secondary"));
    m_stack->addWidget(m_empty);
    column->addWidget(area, 1);

    m_inputBar = new QWidget(this);
    m_inputBar->setObjectName(QStringLiteral("chatInputBar"));
    auto *bar = new QHBoxLayout(m_inputBar);
    bar->setContentsMargins(12, 8, 12, 12);
    bar->setSpacing(8);
    m_input = new ChatInput(texts.hint, m_inputBar);
    m_input->setObjectName(QStringLiteral("chatInput"));
    setStyleRole(m_input, QStringLiteral("boxed"));
    bar->addWidget(m_input, 1);
    m_send = new QPushButton(QStringLiteral("➤ ") + texts.send, m_inputBar);
    m_send->setObjectName(QStringLiteral("chatSend"));
    m_send->setToolTip(texts.send);
    setStyleRole(m_send, QStringLiteral("filled"));
    bar->addWidget(m_send, 0, Qt::AlignBottom);
    column->addWidget(m_inputBar);

    connect(m_input, &ChatInput::submitted, this, [this] { send(); });
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    connect(m_view, &ChatListView::retryRequested, this, [this](quint64 key) { send(key); });
    // Only inserts and removals can switch between the list and the empty page; filling a row
    // leaves the count alone.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ChatPanel::applyShown);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ChatPanel::applyShown);
    applyShown();
}

void ChatPanel::applyShown()
{
    // Loading wins over rows already present. The stack holds the page around the progress bar,
    // not the bar itself, hence its parent.
    QWidget *page = m_loading ? m_progress->parentWidget() : m_model->rowCount() > 0 ? static_cast<QWidget *>(m_view) : m_empty;
    if (m_stack->currentWidget() != page)
        m_stack->setCurrentWidget(page);
}

void ChatPanel::setLoading(bool loading)
{
    m_loading = loading;
    applyShown();
}

void ChatPanel::setInputShown(bool shown)
{
    m_inputBar->setVisible(shown);
}

ChatEntriesModel::Merge ChatPanel::receive(const ChatLine &message, bool mayFillWaiting, bool scroll)
{
    const ChatEntriesModel::Merge merge = m_model->receive(message, mayFillWaiting);
    // A repeated message changes nothing, so it must not move the reader's position.
    if (scroll && merge != ChatEntriesModel::Merge::ignored)
        scrollToEnd();
    return merge;
}

void ChatPanel::scrollToEnd()
{
    m_view->scrollToEnd();
}

void ChatPanel::send(std::optional<quint64> retryKey)
{
    // This comes before the input is cleared, so without a callback the typed text is kept.
    if (!m_post)
        return;
    QString text;
    quint64 key = 0;
    if (retryKey) {
        const ChatEntry *entry = m_model->entry(*retryKey);
        // Clearing the flag below makes a second retry of the same row stop here while the first
        // is under way. It also lets a pushed copy fill the row again.
        if (!entry || !entry->failed)
            return;
        text = entry->text;
        key = *retryKey;
        m_model->setFailed(key, false);
    } else {
        // The row keeps the trimmed text, and receive compares a copy with exactly that. Blank
        // input sends nothing.
        text = m_input->text().trimmed();
        if (text.isEmpty())
            return;
        m_input->clear();
        key = m_model->addWaiting(text);
    }
    scrollToEnd();
    // The text and the callback are passed by value, so the coroutine has its own copies if the
    // panel goes away while it waits.
    startDetached(post(this, key, text, m_post));
}

QCoro::Task<> ChatPanel::post(ChatPanel *panel, quint64 key, QString text, Post post)
{
    // The panel can be destroyed during the await, so after it the panel is reached only through
    // this guard.
    QPointer<ChatPanel> self(panel);
    std::optional<ChatLine> stored;
    try {
        const ChatLine line = co_await post(text);
        stored = line;
    } catch (const std::exception &) {
        // Marked as failed below; the row offers the retry.
    }
    // The message may have been stored all the same; there is just no row left to update.
    if (!self)
        co_return;
    // The key finds the row even if others were added or sorted meanwhile. A failed row keeps its
    // text for the retry.
    if (stored)
        self->m_model->attachReply(key, *stored);
    else
        self->m_model->setFailed(key, true);
}
