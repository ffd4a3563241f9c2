/*
 * Implements WindowSystem without any state of its own, so instances are interchangeable and
 * handles from one work with another.
 */
#pragma once

#include "platform/window/window_system.h"

class QWidget;

// The window operations over Qt on X11 (and any other Qt platform): top-level
// widgets of this program, found by their native id.
class QtWindowSystem : public WindowSystem {
public:
    // Turns a widget into the handle the other operations take: that of the top-level window
    // holding it, or 0 for null. May create the native window, so the result is usable before the
    // first show.
    static WindowHandle handleOf(QWidget *window);

    WindowHandle foregroundWindow() const override;
    WindowHandle rootWindow(WindowHandle window) const override;
    bool isVisible(WindowHandle window) const override;
    bool isMinimised(WindowHandle window) const override;
    bool isMaximised(WindowHandle window) const override;
    void show(WindowHandle window) override;
    void restore(WindowHandle window) override;
    void showMaximised(WindowHandle window) override;
    void raiseAndActivate(WindowHandle window) override;
    void requestAttention(WindowHandle window) override;
    QRect normalGeometry(WindowHandle window) const override;
    // None when the handle matches no widget or no screen can be found.
    std::optional<QRect> monitorGeometry(WindowHandle window) const override;
    Qt::WindowFlags windowFlags(WindowHandle window) const override;
    // Does nothing when the flags are already set.
    void setWindowFlags(WindowHandle window, Qt::WindowFlags flags) override;
    void setGeometry(WindowHandle window, const QRect &geometry) override;
    std::optional<WorkArea> primaryWorkArea() const override;
};
