#pragma once

#include "app/service/app_catalogue.h"
#include "app/service/device_platform.h"
#include "app/service/device_policy.h"
#include "app/service/device_status.h"

#include <QList>
#include <QMap>
#include <QString>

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

// The apps to list: the device's installed apps (a known id takes its
// catalogue or custom entry; an unknown app is listed by its own name and
// process), then the custom apps, then the selected built-in entries;
// filtered by the search text, sorted by shown name. With `hideSystem`
// (and showSystem off) unselected system components are left out.
QList<AppCatalogueEntry> mergedAppCatalogue(const AppListSelection &selection, const QList<ProcessEntry> &installed,
                                            DevicePlatform platform, bool hideSystem);
int hiddenSystemAppCount(const AppListSelection &selection, const QList<ProcessEntry> &installed, DevicePlatform platform);
