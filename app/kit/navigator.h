#pragma once

#include <QPointer>
#include <QWidget>

class QStackedLayout;
class Screen;

// A stack of full pages. The top page is shown; a page that closes is
// removed and deleted, and the page below it shows again. Dialog-style
// screens and sheets are laid over the navigator (ModalOverlay).
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // Takes ownership and shows the screen as the top page.
    void push(Screen *screen);
    int depth() const;
    Screen *top() const;
    // Closes every page above the first one and every overlay.
    void popToFirst();

    // The nearest navigator around a widget (none outside one).
    static Navigator *of(const QWidget *context);

Q_SIGNALS:
    void pagesChanged();

private:
    void remove(Screen *screen);
    QStackedLayout *m_stack = nullptr;
};

// The root application's navigator; dialogs open over it.
Navigator *rootNavigator();
void setRootNavigator(Navigator *navigator);
