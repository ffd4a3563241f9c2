/*
 * Carries out window operations on this program's widgets. Each call looks its handle up afresh
 * through widgetOf(), so no widget pointer is kept and a handle whose widget has gone is simply
 * not found. Queries then return false, zero or empty values, and actions do nothing.
 */
#include "platform/window/qt_window_system.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Finds widgets of this process only; the id of another program's window gives null.
QWidget *widgetOf(WindowHandle window)
{
    if (window == 0 || !qApp)
        return nullptr;
    return QWidget::find(WId(window));
}

} // namespace

WindowHandle QtWindowSystem::handleOf(QWidget *window)
{
    // Climbs to the top-level widget first, so a child gives its window's handle. winId() creates
    // the native window if there is none yet.
    return window ? WindowHandle(window->window()->winId()) : 0;
}

WindowHandle QtWindowSystem::foregroundWindow() const
{
    // Zero when another program has the focus, since Qt then reports no active window.
    return qApp ? handleOf(QApplication::activeWindow()) : 0;
}

WindowHandle QtWindowSystem::rootWindow(WindowHandle window) const
{
    return handleOf(widgetOf(window));
}

bool QtWindowSystem::isVisible(WindowHandle window) const
{
    QWidget *w = widgetOf(window);
    return w && w->isVisible();
}

bool QtWindowSystem::isMinimised(WindowHandle window) const
{
    QWidget *w = widgetOf(window);
    return w && w->isMinimized();
}

bool QtWindowSystem::isMaximised(WindowHandle window) const
{
    QWidget *w = widgetOf(window);
    return w && w->isMaximized();
}

void QtWindowSystem::show(WindowHandle window)
{
    if (QWidget *w = widgetOf(window))
        w->show();
}

void QtWindowSystem::restore(WindowHandle window)
{
    if (QWidget *w = widgetOf(window)) {
        // Only the minimised bit is cleared, so a window that was maximised before comes back
        // maximised.
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
    }
}

void QtWindowSystem::showMaximised(WindowHandle window)
{
    if (QWidget *w = widgetOf(window))
        w->showMaximized();
}

void QtWindowSystem::raiseAndActivate(WindowHandle window)
{
    if (QWidget *w = widgetOf(window)) {
        w->raise();
        w->activateWindow();
    }
}

void QtWindowSystem::requestAttention(WindowHandle window)
{
    // A duration of 0 keeps the alert going until the window is activated.
    if (QWidget *w = widgetOf(window))
        QApplication::alert(w, 0);
}

QRect QtWindowSystem::normalGeometry(WindowHandle window) const
{
    QWidget *w = widgetOf(window);
    if (!w)
        return {};
    // In the normal state the current geometry is the normal one; otherwise Qt's remembered one is
    // used.
    return (w->isMaximized() || w->isFullScreen()) ? w->normalGeometry() : w->geometry();
}

std::optional<QRect> QtWindowSystem::monitorGeometry(WindowHandle window) const
{
    QWidget *w = widgetOf(window);
    if (!w)
        return std::nullopt;
    // The window's centre decides when it spans two monitors. A centre outside all screens gives
    // null, and the widget's own screen is used instead.
    QScreen *screen = QGuiApplication::screenAt(w->frameGeometry().center());
    if (!screen)
        screen = w->screen();
    if (!screen)
        return std::nullopt;
    return screen->geometry();
}

Qt::WindowFlags QtWindowSystem::windowFlags(WindowHandle window) const
{
    QWidget *w = widgetOf(window);
    return w ? w->windowFlags() : Qt::WindowFlags();
}

void QtWindowSystem::setWindowFlags(WindowHandle window, Qt::WindowFlags flags)
{
    QWidget *w = widgetOf(window);
    // Equal flags return early, which avoids needlessly hiding and showing the window.
    if (!w || w->windowFlags() == flags)
        return;
    // Read beforehand because QWidget::setWindowFlags() hides the widget; a window that was hidden
    // stays hidden.
    const bool wasVisible = w->isVisible();
    w->setWindowFlags(flags);
    if (wasVisible)
        w->show();
}

void QtWindowSystem::setGeometry(WindowHandle window, const QRect &geometry)
{
    QWidget *w = widgetOf(window);
    if (!w)
        return;
    // The state bits go first so that the geometry applies to a normal window.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    w->setGeometry(geometry);
}

std::optional<WorkArea> QtWindowSystem::primaryWorkArea() const
{
    QScreen *screen = qApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return std::nullopt;
    const double scale = screen->devicePixelRatio();
    const QRect logical = screen->availableGeometry();
    // Qt reports logical units and WorkArea wants device pixels: 1280x700 at a scale of 1.5
    // becomes 1920x1050.
    const QRect pixels(qRound(logical.x() * scale), qRound(logical.y() * scale), qRound(logical.width() * scale),
                       qRound(logical.height() * scale));
    return WorkArea{pixels, scale};
}
