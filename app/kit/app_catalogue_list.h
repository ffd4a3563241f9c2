#pragma once

#include "app/service/app_catalogue.h"
#include "app/service/device_platform.h"
#include "app/service/device_policy.h"
#include "app/service/device_status.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The shared text "app." + id when there is one, else the entry's name.
QString appDisplayName(const AppCatalogueEntry &entry);


// What the app-rules screen is editing, as the list reads it.
struct AppListSelection {
    AppRules apps;                                   // blocked ids and custom apps
    QMap<QString, int> appLimits;                    // app id -> minutes
    QMap<QString, QList<ScheduleSlot>> appWindows;   // app id -> windows
    QString search;
    bool showSystem = false;
};

// True when the app is blocked or has a daily limit or time windows.
bool appHasRule(const AppListSelection &selection, const QString &id);
// True when a custom app of the selection or a built-in entry has the id.
bool isKnownAppEntry(const AppListSelection &selection, const QString &id);
// The entry listed for an installed app: the known entry when there is
// one, else one made from the app (a game, its program placed by platform:
// a computer's ".app" as a Mac bundle, other programs as Windows ones, any
// other device's as an Android package).
AppCatalogueEntry entryForInstalledApp(DevicePlatform platform, const ProcessEntry &app,
                                       const std::optional<AppCatalogueEntry> &known);
// Whether a typed program is a Mac bundle: on a Mac always, elsewhere when
// it ends with ".app" (any case).
bool looksLikeMacBundle(DevicePlatform platform, const QString &typed);
// The trimmed text, with ".app" appended unless it ends with it (any case).
QString macBundleName(const QString &typed);

// The apps to list: the device's installed apps (a known id takes its
// catalogue or custom entry; an unknown app is listed by its own name and
// process), then the custom apps, then the selected built-in entries;
// filtered by the search text, sorted by shown name. With `hideSystem`
// (and showSystem off) unselected system components are left out.
QList<AppCatalogueEntry> mergedAppCatalogue(const AppListSelection &selection, const QList<ProcessEntry> &installed,
                                            DevicePlatform platform, bool hideSystem);
int hiddenSystemAppCount(const AppListSelection &selection, const QList<ProcessEntry> &installed, DevicePlatform platform);
