#include "host/engine_host_window.h"

#include "host/host_log.h"
#include "host/host_plugins.h"

#include <QEvent>
#include <QTimer>

namespace {

// Activation is asynchronous on X11: how long to wait before checking it.
constexpr int kActivationWaitMs = 150;

} // namespace

EngineHostWindow::EngineHostWindow(EngineProject project, WindowSystem &windows)
    : m_project(std::move(project)), m_windows(windows)
{
}

EngineHostWindow::~EngineHostWindow()
{
    m_windowChannel.reset();
    m_viewController.reset();
}

bool EngineHostWindow::afterCreate()
{
    if (!Win32Window::afterCreate())
        return false;
    const QRect client = clientArea();
    m_viewController.reset();
    m_viewController = std::make_unique<ViewController>(client.width(), client.height(), m_project);
    if (!m_viewController->engine() || !m_viewController->view()) {
        qCCritical(lcHost).noquote() << "the application could not be started:" << m_viewController->loadError();
        return false;
    }
    Engine &engine = *m_viewController->engine();
    registerPlugins(engine);
    embedChildView(m_viewController->view()->nativeWindow());
    m_windowChannel.reset();
    m_windowChannel = std::make_unique<MethodChannel>(QStringLiteral("tlm/window"), engine.messenger());
    m_windowChannel->setMethodCallHandler(
        [this](const MethodCall &call, MethodReply reply) { onWindowChannelCall(call, std::move(reply)); });
    engine.setNextFrameCallback([this] { showOnFirstFrame(); });
    m_viewController->forceRedraw();
    return true;
}

bool EngineHostWindow::handleWindowMessage(QEvent *event)
{
    // The desktop's fonts changed (Qt reports the platform theme's change):
    // the engine has the application load its fonts again; the base
    // handling follows all the same.
    if (event->type() == QEvent::ThemeChange && m_viewController && m_viewController->engine())
        m_viewController->engine()->reloadSystemFonts();
    return Win32Window::handleWindowMessage(event);
}

void EngineHostWindow::beforeDestroy()
{
    m_windowChannel.reset();
    m_viewController.reset();
    Win32Window::beforeDestroy();
}

void EngineHostWindow::registerPlugins(PluginRegistry &registry)
{
    for (const HostPlugin &plugin : hostPlugins())
        plugin.registerWith(registry.registrarForPlugin(QString::fromLatin1(plugin.registrationName)));
}

void EngineHostWindow::onWindowChannelCall(const MethodCall &call, MethodReply reply)
{
    if (call.method == QLatin1String("bringToFront")) {
        forceWindowToFront(windowHandle());
        reply.success();
        return;
    }
    reply.notImplemented();
}

void EngineHostWindow::forceWindowToFront(WindowHandle window)
{
    if (window == 0)
        return;
    if (m_windows.isMinimised(window))
        m_windows.restore(window);
    else if (!m_windows.isVisible(window))
        m_windows.show(window);
    if (m_windows.foregroundWindow() == window) {
        qCInfo(lcHost) << "window is in front";
        return;
    }
    m_windows.raiseAndActivate(window);
    checkInFront(window, false);
}

void EngineHostWindow::checkInFront(WindowHandle window, bool retried)
{
    QTimer::singleShot(kActivationWaitMs, this, [this, window, retried] {
        if (m_windows.foregroundWindow() == window) {
            qCInfo(lcHost) << "window is in front";
            return;
        }
        if (!retried) {
            m_windows.raiseAndActivate(window);
            checkInFront(window, true);
            return;
        }
        qCInfo(lcHost) << "window could not be brought to the front; it asks for attention";
        m_windows.requestAttention(window);
    });
}

void EngineHostWindow::showOnFirstFrame()
{
    showNormal();
    m_firstFrameShown = true;
    qCInfo(lcHost) << "window shown";
}
