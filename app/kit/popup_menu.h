#pragma once

#include <QMenu>

// A pop-up menu whose entries show their text as written (an "&" is no
// keyboard mnemonic), with an optional second line in the small secondary
// style, and which always opens inside the window of its parent widget.
class PopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    // An entry of one line, or of two when `secondLine` is not empty; the
    // action's text is `text` with its "&" kept as written.
    QAction *addEntry(const QString &text, const QString &secondLine = {});

protected:
    void showEvent(QShowEvent *event) override;

private:
    void keepInsideWindow();
};

// `text` as an action's text that shows every "&" as it is.
QString literalActionText(const QString &text);
