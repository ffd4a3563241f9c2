#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QFrame;
class Screen;

// A modal surface laid over a host widget (a navigator): a dimming barrier
// over the whole host and, on it, a card that holds one screen: centred
// (dialogs and dialog-style screens) or along the bottom edge with rounded
// top corners and a drag handle (sheets). Escape, and a click on the
// barrier when allowed, are the screen's back step: they close it without
// a result unless the screen refuses. Keyboard focus stays inside while it
// is open.
class ModalOverlay : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { dialog, sheet };
    struct Options {
        Kind kind = Kind::dialog;
        bool barrierDismissible = true;
        // Sheets: at most this share of the host's height.
        qreal maxHeightFraction = 0.9;
        // Sheets: a drag handle above the content.
        bool dragHandle = true;
        // Sheets: dragging the top edge down by a third closes it.
        bool dragToClose = false;
        // Dialog-style screens: the card's preferred width.
        int preferredWidth = 560;
    };

    // Shows the screen over the host at once and owns both.
    ModalOverlay(QWidget *host, Screen *screen, const Options &options);
    ~ModalOverlay() override;

    Screen *screen() const { return m_screen; }
    QFrame *card() const { return m_card; }
    // Closes without a result.
    void dismiss();
    // Escape or a click on the barrier: the screen's back step, which
    // closes it unless the screen says otherwise.
    void leave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeCard();
    void closeOverlay();

    Options m_options;
    QPointer<Screen> m_screen;
    QFrame *m_card = nullptr;
    QPointer<QWidget> m_previousFocus;
    bool m_closing = false;
    std::optional<QPoint> m_dragStart;
};
