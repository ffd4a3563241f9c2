#include "engine/view/view_controller.h"

ViewController::ViewController(int width, int height, const EngineProject &project)
    : m_arguments(project.entryPointArguments)
{
    m_engine = Engine::create(project, &m_loadError);
    if (!m_engine)
        return;
    m_view = new EngineView(width, height);
    QObject::connect(m_view, &EngineView::frameProduced, m_engine.get(), &Engine::onFrameProduced);
    m_engine->run(*this);
}

ViewController::~ViewController()
{
    // The application's widgets go before the engine whose messenger their
    // channels use.
    if (m_engine)
        m_engine->shutDown();
    delete m_view.data();
    m_engine.reset();
}

void ViewController::forceRedraw()
{
    if (m_view)
        m_view->scheduleFrame();
}

void ViewController::setRootWidget(QWidget *root)
{
    if (m_view)
        m_view->setRootWidget(root);
    else
        delete root;
}
