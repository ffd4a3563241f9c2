#pragma once

#include "app/service/device_platform.h"
#include "app/service/device_policy.h"
#include "app/service/device_status.h"

#include <QList>
#include <QString>

#include <optional>

// The 25 well-known games, social apps, browsers and VPN tools a parent can
// name before the child's device has them.
const QList<AppCatalogueEntry> &builtInAppCatalogue();

// The built-in entry that owns this executable (Windows, any case), Android
// package or Mac application bundle; none for an app it does not know.
std::optional<AppCatalogueEntry> catalogueEntryForProcess(const QString &process);

// Redistributables, runtimes, drivers, updates and installers.
bool isSystemApp(const ProcessEntry &app);
