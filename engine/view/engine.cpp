#include "engine/view/engine.h"

#include "engine/method_channel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QTimer>

#include <utility>

std::unique_ptr<Engine> Engine::create(const EngineProject &project, QString *error)
{
    const QString path = QDir::isAbsolutePath(project.applicationLibrary)
                             ? project.applicationLibrary
                             : QDir(QCoreApplication::applicationDirPath()).filePath(project.applicationLibrary);
    QLibrary library(path);
    if (!library.load()) {
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    const QString name = project.entryPointName.isEmpty() ? QStringLiteral("startApplication") : project.entryPointName;
    auto entry = reinterpret_cast<ApplicationEntry>(library.resolve(name.toUtf8().constData()));
    if (!entry) {
        if (error)
            *error = library.errorString();
        return nullptr;
    }
    return std::unique_ptr<Engine>(new Engine(entry));
}

Engine::Engine(ApplicationEntry entry) : m_entry(entry) {}

Engine::~Engine() = default;

void Engine::reloadSystemFonts()
{
    if (m_stopping)
        return;
    MethodChannel(QStringLiteral("tlm/system"), m_messenger).invokeMethod(QStringLiteral("fontsChange"));
}

void Engine::shutDown()
{
    if (std::exchange(m_stopping, true))
        return;
    m_nextFrame = {};
    Q_EMIT shuttingDown();
}

PluginRegistrar &Engine::registrarForPlugin(const QString &pluginName)
{
    for (const auto &registrar : m_registrars) {
        if (registrar->pluginName() == pluginName)
            return *registrar;
    }
    m_registrars.push_back(std::make_unique<PluginRegistrar>(pluginName, m_messenger));
    return *m_registrars.back();
}

QStringList Engine::registeredPlugins() const
{
    QStringList names;
    for (const auto &registrar : m_registrars)
        names << registrar->pluginName();
    return names;
}

void Engine::run(ApplicationContext &context)
{
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this, &context] { m_entry(&context); });
}

void Engine::setNextFrameCallback(std::function<void()> callback)
{
    m_nextFrame = std::move(callback);
}

void Engine::onFrameProduced()
{
    if (auto callback = std::exchange(m_nextFrame, {}))
        callback();
}
