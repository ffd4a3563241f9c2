#pragma once

#include "engine/engine_project.h"
#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "engine/view/view_controller.h"
#include "host/win32_window.h"
#include "platform/window/window_system.h"

#include <memory>

// The host's top-level window: once it exists it starts the engine's view
// for the application, registers the native plug-ins, embeds the view,
// opens the window channel "tlm/window" and shows itself with the engine's
// next frame.
class EngineHostWindow : public Win32Window {
    Q_OBJECT
public:
    EngineHostWindow(EngineProject project, WindowSystem &windows);
    // Channel first, then the view controller (and with it the engine).
    ~EngineHostWindow() override;

    ViewController *viewController() const { return m_viewController.get(); }
    // Whether the window has been shown with the engine's first frame.
    bool hasShownFirstFrame() const { return m_firstFrameShown; }

    // Restores or shows the window and brings it to the front; when the
    // window system keeps another window in front even after a second try,
    // the window asks for attention until the user activates it.
    void forceWindowToFront(WindowHandle window);

protected:
    bool afterCreate() override;
    bool handleWindowMessage(QEvent *event) override;
    void beforeDestroy() override;

private:
    void registerPlugins(PluginRegistry &registry);
    void onWindowChannelCall(const MethodCall &call, MethodReply reply);
    void checkInFront(WindowHandle window, bool retried);
    void showOnFirstFrame();

    EngineProject m_project;
    WindowSystem &m_windows;
    std::unique_ptr<ViewController> m_viewController;
    std::unique_ptr<MethodChannel> m_windowChannel;
    bool m_firstFrameShown = false;
};
