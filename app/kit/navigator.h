#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedLayout;
class Screen;

// The one stack of what is on top of the window: full pages (pushed
// screens, the ring and call screens) and the overlays laid over them
// (dialogs, dialog-style screens, sheets), in the order they came. The
// top-most page is shown; the overlays that came after it stand above it,
// in their order, and those that came before it wait hidden beneath it.
// Whatever closes gives the layer under it back as it was: shown, above
// its barrier, with the focus it had. Opening a layer closes an open
// pop-up menu, so nothing stands above a newcomer.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // Takes ownership and shows the screen as the top page, above every
    // layer open now.
    void push(Screen *screen);
    int depth() const;
    Screen *top() const;
    // Closes every page above the first one and every overlay.
    void popToFirst();

    // An overlay laid over this navigator comes into the stack at its top,
    // and leaves it when it closes or goes away.
    void addOverlay(QWidget *overlay);
    void removeOverlay(QWidget *overlay);
    // The layers from the bottom (pages and overlays), live ones only.
    QList<QWidget *> layers() const;
    // The layer that takes keys and clicks now.
    QWidget *topLayer() const;

    // The nearest navigator around a widget (none outside one).
    static Navigator *of(const QWidget *context);

Q_SIGNALS:
    void pagesChanged();
    void layersChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Layer {
        QPointer<QWidget> widget;
        bool page = false;
        // The widget of the layer that had the focus last.
        QPointer<QWidget> focus;
    };
    void remove(Screen *screen);
    void arrive(QWidget *layer, bool page);
    void restack();
    void giveFocusTo(const Layer &layer);
    void noteFocus(QWidget *now);

    QStackedLayout *m_stack = nullptr;
    QList<Layer> m_layers;
    QPointer<QWidget> m_shownTop;
};

// Gives the focus to the first field a person types into (a line, a text
// box, a number box) inside `within`, else to `within` itself.
void focusFirstField(QWidget *within);

// The root application's navigator; dialogs open over it.
Navigator *rootNavigator();
void setRootNavigator(Navigator *navigator);
