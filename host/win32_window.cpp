#include "host/win32_window.h"

#include "platform/window/qt_window_system.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>

Win32Window::Win32Window() = default;

Win32Window::~Win32Window()
{
    releaseWindow();
}

bool Win32Window::createWindow(const QString &title, const QPoint &origin, const QSize &size)
{
    releaseWindow();
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("hostWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowTitle(title);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    window->move(origin);
    window->resize(size);
    window->installEventFilter(this);
    window->winId();
    m_window = window;
    return afterCreate();
}

bool Win32Window::showNormal()
{
    if (!m_window)
        return false;
    const bool wasVisible = m_window->isVisible();
    m_window->showNormal();
    return wasVisible;
}

void Win32Window::releaseWindow()
{
    beforeDestroy();
    if (QWidget *window = m_window.data()) {
        m_window = nullptr;
        window->removeEventFilter(this);
        delete window;
    }
}

WindowHandle Win32Window::windowHandle() const
{
    return QtWindowSystem::handleOf(m_window);
}

void Win32Window::embedChildView(QWidget *child)
{
    m_child = child;
    if (!m_window || !child)
        return;
    child->setParent(m_window);
    m_window->layout()->addWidget(child);
    child->show();
    child->setFocus();
}

QRect Win32Window::clientArea() const
{
    return m_window ? m_window->rect() : QRect();
}

bool Win32Window::handleWindowMessage(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close: {
        // The user closed the window: it goes, and with it what was built on it.
        QWidget *window = m_window;
        m_window = nullptr;
        window->removeEventFilter(this);
        releaseWindow();
        window->deleteLater();
        if (m_quitWhenClosed)
            QCoreApplication::exit(0);
        return false;
    }
    case QEvent::WindowActivate:
        if (m_child)
            m_child->setFocus();
        return false;
    default:
        return false;
    }
}

bool Win32Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && handleWindowMessage(event))
        return true;
    return QObject::eventFilter(watched, event);
}
