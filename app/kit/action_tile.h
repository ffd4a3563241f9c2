#pragma once

#include <QScrollArea>
#include <QString>
#include <QWidget>

class ElidedTitleLabel;
class QFrame;
class QHBoxLayout;
class QLabel;

// A quick action as a tile for a horizontally scrolling row: a rounded box
// tinted with the accent colour, 168 wide with 10 of room on its right,
// holding the icon in the accent colour and, at the bottom, the title
// (bold) over the subtitle (muted), each one line cut with an ellipsis.
// A click or Space/Enter reports clicked(). The accent is a colour word of
// the theme ("accent", "teal", "orange", ...). Names: "<name>",
// "<name>.box", "<name>.icon", "<name>.title", "<name>.subtitle".
class ActionTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 168;
    static constexpr int kTrailingSpace = 10;
    static constexpr int kPadding = 12;
    static constexpr int kMinimumHeight = 96;

    ActionTile(const QString &name, const QString &icon, const QString &accent, const QString &title,
               const QString &subtitle, QWidget *parent = nullptr);

    QFrame *box() const { return m_box; }
    QString title() const;
    QString subtitle() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showFocus(bool focused);

    QString m_accent;
    QFrame *m_box;
    ElidedTitleLabel *m_title;
    ElidedTitleLabel *m_subtitle;
};

// Action tiles in a row that scrolls sideways when they do not fit; as
// high as the tiles with room for the scroll bar under them.
class ActionTileRow : public QScrollArea {
    Q_OBJECT
public:
    explicit ActionTileRow(const QString &name, QWidget *parent = nullptr);
    void addTile(ActionTile *tile);

private:
    void fitHeight();
    QWidget *m_strip;
    QHBoxLayout *m_row;
};
