#pragma once

#include "platform/window/window_system.h"

#include <QMap>
#include <QStringList>

// Windows as plain records, for tests. Every operation is logged as
// "<operation> <handle>" so tests can check what was asked and in which order.
class FakeWindowSystem : public WindowSystem {
public:
    struct Window {
        WindowHandle root = 0; // 0: a top-level window
        bool visible = true;
        bool minimised = false;
        bool maximised = false;
        bool wantsAttention = false;
        Qt::WindowFlags flags = Qt::Window;
        QRect geometry;       // the current one
        QRect normalGeometry; // when neither maximised nor full screen
        std::optional<QRect> monitor = QRect(0, 0, 1920, 1080);
    };

    QMap<WindowHandle, Window> windows;
    WindowHandle foreground = 0;
    // When set, activation requests leave the foreground where it is.
    bool refuseActivation = false;
    std::optional<WorkArea> workArea = WorkArea{QRect(0, 0, 1920, 1040), 1.0};
    QStringList log;

    WindowHandle foregroundWindow() const override { return foreground; }
    WindowHandle rootWindow(WindowHandle window) const override;
    bool isVisible(WindowHandle window) const override { return windows.value(window).visible; }
    bool isMinimised(WindowHandle window) const override { return windows.value(window).minimised; }
    bool isMaximised(WindowHandle window) const override { return windows.value(window).maximised; }
    void show(WindowHandle window) override;
    void restore(WindowHandle window) override;
    void showMaximised(WindowHandle window) override;
    void raiseAndActivate(WindowHandle window) override;
    void requestAttention(WindowHandle window) override;
    QRect normalGeometry(WindowHandle window) const override { return windows.value(window).normalGeometry; }
    std::optional<QRect> monitorGeometry(WindowHandle window) const override { return windows.value(window).monitor; }
    Qt::WindowFlags windowFlags(WindowHandle window) const override { return windows.value(window).flags; }
    void setWindowFlags(WindowHandle window, Qt::WindowFlags flags) override;
    void setGeometry(WindowHandle window, const QRect &geometry) override;
    std::optional<WorkArea> primaryWorkArea() const override { return workArea; }

private:
    void record(const char *operation, WindowHandle window);
};
