#pragma once

#include <QPointer>
#include <QWidget>

// The engine's view: a widget that holds the application's root widget and
// produces a frame once that root is ready to draw. A frame is produced on
// request (`scheduleFrame`) and when a root arrives; until the application
// has given a root there is nothing to draw and no frame.
class EngineView : public QWidget {
    Q_OBJECT
public:
    EngineView(int width, int height);

    // The native window of the view, for the host to embed.
    QWidget *nativeWindow() { return this; }

    void setRootWidget(QWidget *root);
    QWidget *rootWidget() const { return m_root; }

    void scheduleFrame();

Q_SIGNALS:
    void frameProduced();

private:
    void produceFrame();

    QPointer<QWidget> m_root;
    bool m_frameQueued = false;
    bool m_framePending = false;
};
