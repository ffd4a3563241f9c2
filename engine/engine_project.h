#pragma once

#include <QString>
#include <QStringList>

// What the host tells the engine about the application: the application
// library (a path relative to the program's folder, or absolute), the
// name of its entry (empty: the default entry "startApplication") and the
// arguments the entry receives.
struct EngineProject {
    QString applicationLibrary;
    QString entryPointName;
    QStringList entryPointArguments;
};
