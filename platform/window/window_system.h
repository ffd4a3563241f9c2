#pragma once

#include <QRect>
#include <Qt>

#include <optional>

// A top-level window of this program, by its native id; 0 is none.
using WindowHandle = quintptr;

// The primary screen's work area (the screen less panels and docks) in
// device pixels, and the scale of device pixels to logical units.
struct WorkArea {
    QRect rect;
    double scale = 1.0;
};

// The window operations the host and the full-screen switch need, behind
// one interface so that their logic runs against a fake in tests.
// Geometries are in logical units unless said otherwise.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The active top-level window of this program, or 0.
    virtual WindowHandle foregroundWindow() const = 0;
    // The top-level window that holds `window` (itself for a top-level one).
    virtual WindowHandle rootWindow(WindowHandle window) const = 0;

    virtual bool isVisible(WindowHandle window) const = 0;
    virtual bool isMinimised(WindowHandle window) const = 0;
    virtual bool isMaximised(WindowHandle window) const = 0;

    virtual void show(WindowHandle window) = 0;
    // Out of the minimised state, back to normal or maximised.
    virtual void restore(WindowHandle window) = 0;
    virtual void showMaximised(WindowHandle window) = 0;
    // Raise to the top of the stack and ask for activation.
    virtual void raiseAndActivate(WindowHandle window) = 0;
    // Mark the window as wanting attention until it is activated.
    virtual void requestAttention(WindowHandle window) = 0;

    // The geometry the window has when neither maximised nor full screen.
    virtual QRect normalGeometry(WindowHandle window) const = 0;
    // The whole monitor the window is on, panels included; none without one.
    virtual std::optional<QRect> monitorGeometry(WindowHandle window) const = 0;
    virtual Qt::WindowFlags windowFlags(WindowHandle window) const = 0;
    // Keeps the window shown when it was.
    virtual void setWindowFlags(WindowHandle window, Qt::WindowFlags flags) = 0;
    // Leaves the maximised state, then places the window.
    virtual void setGeometry(WindowHandle window, const QRect &geometry) = 0;

    // None when there is no screen.
    virtual std::optional<WorkArea> primaryWorkArea() const = 0;
};
