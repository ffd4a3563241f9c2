#pragma once

#include <QIcon>
#include <QMenu>

// A pop-up menu whose entries show their text as written (an "&" is no
// keyboard mnemonic), with an optional second line in the small secondary
// style, and which always opens inside the window of its parent widget.
class PopupMenu : public QMenu
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    // How an entry stands out: its title in a colour of the theme ("accent"
    // also in weight 600, "error" for a destructive entry), with a leading
    // icon.
    struct EntryLook {
        QString tone; // a style-role colour word; empty for the plain text colour
        QIcon icon;
    };

    // An entry of one line, or of two when `secondLine` is not empty; the
    // action's text is `text` with its "&" kept as written.
    QAction *addEntry(const QString &text, const QString &secondLine = {}, const EntryLook &look = {});

protected:
    void showEvent(QShowEvent *event) override;

private:
    void keepInsideWindow();
};

// `text` as an action's text that shows every "&" as it is.
QString literalActionText(const QString &text);
