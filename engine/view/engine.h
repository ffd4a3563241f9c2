#pragma once

#include "engine/engine_messenger.h"
#include "engine/engine_project.h"
#include "engine/plugin_registry.h"
#include "engine/view/application_context.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The engine that runs the application: it loads the application library
// and finds its entry, owns the messenger and the plug-in registrars, runs
// the entry once, and calls the next-frame callback after the next frame.
// The library stays loaded for the life of the process, since widgets it
// created may outlive the engine for a moment.
class Engine : public QObject, public PluginRegistry {
    Q_OBJECT
public:
    // None when the library cannot be loaded or has no such entry.
    static std::unique_ptr<Engine> create(const EngineProject &project, QString *error = nullptr);
    ~Engine() override;

    EngineMessenger &messenger() { return m_messenger; }

    PluginRegistrar &registrarForPlugin(const QString &pluginName) override;
    // Registration names in the order the plug-ins asked for their registrar.
    QStringList registeredPlugins() const;

    // Runs the entry on the next turn of the event loop, once.
    void run(ApplicationContext &context);

    // Called once, after the next frame the view produces.
    void setNextFrameCallback(std::function<void()> callback);
    void onFrameProduced();

    // The system's fonts changed: tells the application on its channel
    // "tlm/system" (method "fontsChange") so that it loads its fonts again.
    void reloadSystemFonts();

    // Tells everyone that the engine stops (once); the owner then takes
    // the application's widgets down before destroying the engine.
    void shutDown();

Q_SIGNALS:
    // The engine is about to stop; the messenger still exists.
    void shuttingDown();

private:
    explicit Engine(ApplicationEntry entry);

    ApplicationEntry m_entry;
    bool m_started = false;
    bool m_stopping = false;
    EngineMessenger m_messenger;
    std::vector<std::unique_ptr<PluginRegistrar>> m_registrars;
    std::function<void()> m_nextFrame;
};
