/*
 * Builds the sorted app list for the rules screen from installed, custom and built-in entries.
 * mergedAppCatalogue adds the sources in that order, keeps the first entry of an id, then filters
 * and sorts by display name. The helpers decide whether an app carries a rule, which entry
 * describes an installed program and what name to show. hiddenSystemAppCount runs the merge twice
 * and subtracts. The functions keep no state and leave the selection unchanged.
 */
#include "app/kit/app_catalogue_list.h"

#include "app/kit/screen_texts.h"

#include <QSet>

#include <algorithm>

bool appHasRule(const AppListSelection &s, const QString &id)
{
    return s.apps.blockedApps.count(id) > 0 || s.appLimits.contains(id) || s.appWindows.contains(id);
}

bool isKnownAppEntry(const AppListSelection &s, const QString &id)
{
    const auto hasId = [&id](const AppCatalogueEntry &e) { return e.id == id; };
    return std::any_of(s.apps.customApps.cbegin(), s.apps.customApps.cend(), hasId)
        || std::any_of(builtInAppCatalogue().cbegin(), builtInAppCatalogue().cend(), hasId);
}

AppCatalogueEntry entryForInstalledApp(DevicePlatform platform, const ProcessEntry &app,
                                       const std::optional<AppCatalogueEntry> &known)
{
    if (known)
        return *known;
    AppCatalogueEntry unknown;
    unknown.id = app.id;
    unknown.name = app.name;
    unknown.isGame = true;
    unknown.isUnfilteredBrowser = false;
    // On a computer the file ending decides, not which computer it is: "notes.app" goes to
    // macApps, "notes.exe" to windowsProcesses, even when the platform is macos.
    const bool computer = platform == DevicePlatform::windows || platform == DevicePlatform::macos;
    if (!computer)
        unknown.androidPackages = {app.process};
    else if (app.process.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive))
        unknown.macApps = {app.process};
    else
        unknown.windowsProcesses = {app.process};
    return unknown;
}

bool looksLikeMacBundle(DevicePlatform platform, const QString &typed)
{
    return platform == DevicePlatform::macos || typed.trimmed().endsWith(QStringLiteral(".app"), Qt::CaseInsensitive);
}

QString macBundleName(const QString &typed)
{
    const QString t = typed.trimmed();
    return t.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive) ? t : t + QStringLiteral(".app");
}

QString appDisplayName(const AppCatalogueEntry &entry)
{
    const QString key = QStringLiteral("app.") + entry.id;
    const QString shared = lookupSharedText(key);
    // Getting the key itself back is taken as the sign that there is no shared text.
    return shared == key ? entry.name : shared;
}

QList<AppCatalogueEntry> mergedAppCatalogue(const AppListSelection &selection, const QList<ProcessEntry> &installed,
                                            DevicePlatform platform, bool hideSystem)
{
    // Custom apps come before built-in ones, so the search below picks the custom entry when both
    // have the same id.
    QList<AppCatalogueEntry> candidates = selection.apps.customApps;
    candidates += builtInAppCatalogue();
    QList<AppCatalogueEntry> result;
    QSet<QString> ids;
    auto add = [&](const AppCatalogueEntry &e) {
        if (ids.contains(e.id))
            return;
        ids.insert(e.id);
        result.append(e);
    };
    for (const ProcessEntry &app : installed) {
        // An app with a rule is not skipped, as hiding it could leave a block or limit in force
        // with no row to change it.
        if (hideSystem && !selection.showSystem && !appHasRule(selection, app.id) && isSystemApp(app))
            continue;
        const auto match = std::find_if(candidates.cbegin(), candidates.cend(),
                                        [&](const AppCatalogueEntry &c) { return c.id == app.id; });
        add(entryForInstalledApp(platform, app,
                                 match != candidates.cend() ? std::optional<AppCatalogueEntry>(*match) : std::nullopt));
    }
    for (const AppCatalogueEntry &custom : selection.apps.customApps)
        add(custom);
    for (const AppCatalogueEntry &builtIn : builtInAppCatalogue()) {
        if (appHasRule(selection, builtIn.id))
            add(builtIn);
    }
    // Lowered to match the lowered labels, but not trimmed: a space typed at the end takes part in
    // the match.
    const QString search = selection.search.toLower();
    QList<QPair<QString, AppCatalogueEntry>> shown;
    for (const AppCatalogueEntry &e : std::as_const(result)) {
        const QString label = appDisplayName(e).toLower();
        if (search.isEmpty() || label.contains(search))
            shown.append({label, e});
    }
    // The labels are lower case by now, so "chess" sorts before "Maps"; equal labels keep the
    // merge order.
    std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<AppCatalogueEntry> sorted;
    for (const auto &s : std::as_const(shown))
        sorted.append(s.second);
    return sorted;
}

int hiddenSystemAppCount(const AppListSelection &selection, const QList<ProcessEntry> &installed, DevicePlatform platform)
{
    const qsizetype all = mergedAppCatalogue(selection, installed, platform, false).size();
    // Both runs apply the search, so the count covers just the hidden apps that match it. With
    // showSystem on, both sizes agree and the result is 0.
    const qsizetype kept = mergedAppCatalogue(selection, installed, platform, true).size();
    return int(all - kept);
}
