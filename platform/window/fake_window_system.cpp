/*
 * Plays the window system on a map of records: each operation logs itself first, then changes the
 * record's fields. Operations on an unknown handle create a record with default values, while the
 * queries read defaults without adding one.
 */
#include "platform/window/fake_window_system.h"

void FakeWindowSystem::record(const char *operation, WindowHandle window)
{
    log << QStringLiteral("%1 %2").arg(QLatin1String(operation)).arg(window);
}

// An unknown handle gives 0, and a record whose root is 0 is its own top-level window.
WindowHandle FakeWindowSystem::rootWindow(WindowHandle window) const
{
    if (!windows.contains(window))
        return 0;
    const WindowHandle root = windows.value(window).root;
    return root ? root : window;
}

void FakeWindowSystem::show(WindowHandle window)
{
    record("show", window);
    windows[window].visible = true;
}

void FakeWindowSystem::restore(WindowHandle window)
{
    record("restore", window);
    Window &w = windows[window];
    w.minimised = false;
    w.visible = true;
}

void FakeWindowSystem::showMaximised(WindowHandle window)
{
    record("showMaximised", window);
    Window &w = windows[window];
    w.maximised = true;
    w.visible = true;
    // normalGeometry is left as it was, so a test can still see where the window would return to.
    if (w.monitor)
        w.geometry = *w.monitor;
}

void FakeWindowSystem::raiseAndActivate(WindowHandle window)
{
    record("raiseAndActivate", window);
    // A refused activation is still logged, but the foreground and the attention mark stay
    // unchanged.
    if (!refuseActivation) {
        foreground = window;
        windows[window].wantsAttention = false;
    }
}

void FakeWindowSystem::requestAttention(WindowHandle window)
{
    record("requestAttention", window);
    windows[window].wantsAttention = true;
}

void FakeWindowSystem::setWindowFlags(WindowHandle window, Qt::WindowFlags flags)
{
    record("setWindowFlags", window);
    windows[window].flags = flags;
}

void FakeWindowSystem::setGeometry(WindowHandle window, const QRect &geometry)
{
    record("setGeometry", window);
    Window &w = windows[window];
    // Placing a window ends its maximised state, as the interface demands, and makes this its
    // normal geometry too.
    w.maximised = false;
    w.geometry = geometry;
    w.normalGeometry = geometry;
}
