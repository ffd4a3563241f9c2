#include "host/host_main.h"

#include "engine/engine_project.h"
#include "host/command_line_arguments.h"
#include "host/diagnostics_log.h"
#include "host/engine_host_window.h"
#include "host/host_log.h"
#include "host/initial_window_geometry.h"
#include "host/single_instance_guard.h"
#include "platform/process/stop_signals.h"
#include "platform/window/qt_window_system.h"

#include <QApplication>
#include <QFileInfo>

namespace {

void setApplicationMetadata()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnevolt"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarnevolt Lumenfold"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TLM_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarnevolt Lumenfold"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tlm_parent"));
}

} // namespace

int hostMain(int argc, char *argv[])
{
    // The application gets the command line as it was given, before Qt
    // takes its own options out of it.
    const QStringList arguments = commandLineArguments(argc, argv);

    QApplication app(argc, argv);
    setApplicationMetadata();
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstanceGuard instance(SingleInstanceGuard::sessionInstanceName());
    if (!instance.acquire()) {
        instance.handOver(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        return 0;
    }

    const QString logPath = installDiagnosticsLog();
    qCInfo(lcHost).noquote() << QCoreApplication::applicationName() << QCoreApplication::applicationVersion()
                             << "starting; log:" << (logPath.isEmpty() ? QStringLiteral("standard error only") : logPath);

    EngineProject project;
    project.applicationLibrary = QStringLiteral(TLM_APP_LIBRARY);
    project.entryPointArguments = arguments;

    QtWindowSystem windows;
    EngineHostWindow window(project, windows);
    const QRect geometry = initialWindowGeometry(windows.primaryWorkArea());
    if (!window.createWindow(QStringLiteral("Tarnevolt Lumenfold"), geometry.topLeft(), geometry.size()))
        return 1;
    // Only a start of this same program brings the window forward, and only
    // once it has shown its first frame; a copy under another name, or a
    // start while this one is still starting, shows nothing.
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QObject::connect(&instance, &SingleInstanceGuard::handOverRequested, &window, [&window, ownName](const QString &name) {
        if (name.compare(ownName, Qt::CaseInsensitive) != 0) {
            qCInfo(lcHost) << "the other start is another program; nothing shown";
            return;
        }
        if (!window.hasShownFirstFrame()) {
            qCInfo(lcHost) << "still starting; nothing shown";
            return;
        }
        window.forceWindowToFront(window.windowHandle());
    });

    window.setQuitWhenClosed(true);
    // Ctrl+C or a kill ends the program as closing the window does, in a
    // live session too: the window and its sessions are taken down in order.
    bool signalled = false;
    stopsignals::quitOnStopSignals(app, stopsignals::SecondSignal::endsAtOnce, [&signalled](int signal) {
        signalled = true;
        qCInfo(lcHost).noquote() << "stop signal" << signal << "received; stopping";
    });
    app.exec();
    if (!signalled)
        qCInfo(lcHost) << "window closed; stopping";
    return 0;
}
