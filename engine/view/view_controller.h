#pragma once

#include "engine/engine_project.h"
#include "engine/view/application_context.h"
#include "engine/view/engine.h"
#include "engine/view/engine_view.h"

#include <QPointer>

#include <memory>

// Hosts the application: creates the engine for the project and a view of
// the given size, runs the application's entry with this controller as its
// context, and passes the view's frames to the engine. Destroying the
// controller shuts the engine and the view down.
class ViewController : public ApplicationContext {
public:
    ViewController(int width, int height, const EngineProject &project);
    ~ViewController();

    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    // None when the engine could not start (see `loadError`).
    Engine *engine() const { return m_engine.get(); }
    EngineView *view() const { return m_view; }
    const QString &loadError() const { return m_loadError; }

    void forceRedraw();

    QStringList arguments() const override { return m_arguments; }
    BinaryMessenger &messenger() override { return m_engine->messenger(); }
    void setRootWidget(QWidget *root) override;

private:
    QStringList m_arguments;
    QString m_loadError;
    std::unique_ptr<Engine> m_engine;
    // Owned; held by QPointer since the host reparents it into its window,
    // whose destruction may take the view first.
    QPointer<EngineView> m_view;
};
