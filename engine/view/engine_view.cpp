#include "engine/view/engine_view.h"

#include <QTimer>
#include <QVBoxLayout>

EngineView::EngineView(int width, int height)
{
    setObjectName(QStringLiteral("engineView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    resize(width, height);
    setFocusPolicy(Qt::StrongFocus);
}

void EngineView::setRootWidget(QWidget *root)
{
    if (m_root == root)
        return;
    delete m_root.data();
    m_root = root;
    if (root) {
        layout()->addWidget(root);
        setFocusProxy(root);
        m_framePending = true;
        scheduleFrame();
    }
}

void EngineView::scheduleFrame()
{
    m_framePending = true;
    if (m_frameQueued)
        return;
    m_frameQueued = true;
    QTimer::singleShot(0, this, &EngineView::produceFrame);
}

void EngineView::produceFrame()
{
    m_frameQueued = false;
    if (!m_framePending || !m_root)
        return;
    m_framePending = false;
    m_root->ensurePolished();
    layout()->activate();
    Q_EMIT frameProduced();
}
