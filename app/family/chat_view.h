#pragma once

#include <QHash>
#include <QListView>
#include <QPlainTextEdit>
#include <QSize>
#include <QStyledItemDelegate>

class ChatEntriesModel;

// Draws one chat row as a bubble: own rows on the right in the accent
// colour, others on the left with the sender's name; under the text the
// local time, or the failure note of a row that did not go. Sizes are kept
// per row and width, so a new row measures only itself; rows far from the
// end are estimated until they are painted.
class ChatBubbleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChatBubbleDelegate(QString failedNote, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void forget(quint64 key) { m_sizes.remove(key); }

private:
    // Rows this close to the end are measured before they are shown.
    static constexpr int kExactTail = 64;
    struct Layout {
        QRect bubble;
        QRect sender;
        QRect text;
        QRect foot;
    };
    struct Kept {
        QSize size;
        bool exact = false; // measured, not estimated
    };
    static int maxTextWidth(int rowWidth);
    static int rowHeight(bool sender, int textHeight);
    Layout layoutFor(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    int estimatedTextHeight(const QString &text, int maxText) const;
    // A painted row's measured size replaces its estimate.
    void keepExact(const QModelIndex &index, const Layout &layout, int rowWidth) const;

    QString m_failedNote;
    mutable QHash<quint64, Kept> m_sizes; // by row key, for m_width
    mutable QHash<int, int> m_textHeights; // text height by line count, for m_width
    mutable int m_width = -1;
};

// The conversation: a list view over the chat model that keeps the
// parent's scroll position when rows come (only scrollToEnd() moves it) and
// hands a click on a failed own row to `retry`.
class ChatListView : public QListView {
    Q_OBJECT
public:
    ChatListView(ChatEntriesModel *model, QString failedNote, QWidget *parent = nullptr);
    // After the next frame, to the end in 200 ms, easing out.
    void scrollToEnd();

Q_SIGNALS:
    void retryRequested(quint64 key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ChatBubbleDelegate *m_delegate;
};

// The text field of a chat: one to five lines, at most 1000 characters
// (typed or pasted); Enter sends, Shift+Enter breaks the line.
class ChatInput : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 1000;
    explicit ChatInput(const QString &hint, QWidget *parent = nullptr);
    QString text() const { return toPlainText(); }

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keepWithinLimit();
    void fitHeight();
};
