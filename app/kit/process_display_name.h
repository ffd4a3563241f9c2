#pragma once

#include "app/service/device_policy.h"

#include <QList>
#include <QString>

#include <optional>

// The custom app whose id is the key, else the built-in catalogue entry
// with that id; none for any other key.
std::optional<AppCatalogueEntry> findCatalogueEntry(const QString &key, const QList<AppCatalogueEntry> &customApps);

// A readable name for a process file, a path or a Mac bundle: the known
// Windows programs by their names, else the file name without ".exe" or
// ".app", split at "_", "-" and blanks, each word capitalised.
QString prettifyProcessName(const QString &process);

// The name shown for an app key of a usage report: a catalogue or custom
// app's name, the product's name for the child program itself, else the
// prettified key.
QString processDisplayName(const QString &key, const QList<AppCatalogueEntry> &customApps);
