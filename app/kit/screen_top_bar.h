#pragma once

#include <QWidget>

class Screen;

// The bar at the top of a full page or dialog-style screen: a back arrow
// (or a close cross on a dialog-style screen) that closes the screen
// without a result, and the title in the top-bar style.
class ScreenTopBar : public QWidget
{
    Q_OBJECT
public:
    ScreenTopBar(Screen *screen, const QString &title, QWidget *parent);
};
