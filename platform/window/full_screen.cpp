/*
 * Switches one window at a time into and out of full screen, with FullScreenSaved carrying its
 * former state between the two calls. A non-zero saved.window means that a switch is in force.
 */
#include "platform/window/full_screen.h"

#include "platform/window/qt_window_system.h"

#include <QGuiApplication>

#include <stdexcept>

void setWindowFullScreen(WindowSystem &windows, FullScreenSaved &saved, bool enter)
{
    if (enter) {
        if (saved.window != 0)
            return;
        const WindowHandle window = windows.rootWindow(windows.foregroundWindow());
        if (window == 0)
            return;
        saved.wasMaximised = windows.isMaximised(window);
        saved.rectangle = windows.normalGeometry(window);
        const std::optional<QRect> monitor = windows.monitorGeometry(window);
        // saved.window is set only after this check, so without a monitor the state still says
        // that nothing is in full screen.
        if (!monitor)
            return;
        saved.window = window;
        saved.style = windows.windowFlags(window);
        windows.setWindowFlags(window, saved.style | Qt::FramelessWindowHint);
        windows.setGeometry(window, *monitor);
        return;
    }
    const WindowHandle window = saved.window;
    if (window == 0)
        return;
    saved.window = 0;
    windows.setWindowFlags(window, saved.style);
    if (saved.rectangle)
        windows.setGeometry(window, *saved.rectangle);
    // Maximising comes last because setGeometry() leaves the maximised state; the normal geometry
    // is in place by then.
    if (saved.wasMaximised)
        windows.showMaximised(window);
}

void setWindowFullScreen(bool enter)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("no window system");
    // Used on the UI thread only.
    static QtWindowSystem windows;
    // Lives as long as the process, so a later leaving call finds the window that an earlier one
    // changed.
    static FullScreenSaved saved;
    setWindowFullScreen(windows, saved, enter);
}

void setFullScreenQuietly(bool enter) noexcept
{
    try {
        setWindowFullScreen(enter);
    } catch (...) {
    }
}
