#pragma once

#include "platform/window/window_system.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QEvent;
class QWidget;

// Base of the host's top-level window: creates it hidden at a logical
// position and size, keeps one child (the engine's view) filling it and
// holding the focus, and can end the event loop when the user closes it.
// Qt scales logical units to the monitor's pixels and follows DPI changes.
class Win32Window : public QObject {
    Q_OBJECT
public:
    Win32Window();
    // Releases the window; only this base's `beforeDestroy` runs by then.
    ~Win32Window() override;

    // Any earlier window of this object goes first. True when the window
    // exists and `afterCreate` succeeded; the window stays hidden.
    bool createWindow(const QString &title, const QPoint &origin, const QSize &size);
    // Shows the window in its normal state; true when it was visible before.
    bool showNormal();
    // `beforeDestroy`, then the window goes. May run twice.
    void releaseWindow();

    // The native window's handle; 0 before creation and after it closed.
    WindowHandle windowHandle() const;
    QWidget *window() const { return m_window; }

    void embedChildView(QWidget *child);
    void setQuitWhenClosed(bool quitWhenClosed) { m_quitWhenClosed = quitWhenClosed; }
    // The inside of the window (without its frame), in logical units.
    QRect clientArea() const;

protected:
    // Sees every event of the window before it; returns true when it has
    // handled the event completely.
    virtual bool handleWindowMessage(QEvent *event);
    virtual bool afterCreate() { return true; }
    virtual void beforeDestroy() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_quitWhenClosed = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_child;
};
