/*
 * Picks the note from the counted-apps figure first and looks at the app groups only when that
 * figure is 0.
 */
#include "app/l10n/history_text.h"

#include "app/l10n/list_text.h"
#include "app/service/child_device.h"

#include <QStringList>

QString historyCoverageText(const ChildDevice &device)
{
    const std::optional<int> counted = device.status.iosAllAppsUsage;
    if (!counted)
        return historyText(QStringLiteral("histNoneApps"));
    if (*counted != 0)
        return historyText(QStringLiteral("histUnder15"));
    // A missing figure has already returned above, so "no figure" and "a figure of 0" get
    // different notes here.
    if (device.status.iosGroups.isEmpty())
        return historyText(QStringLiteral("histNoCount"));
    QStringList names;
    for (const IosGroup &group : device.status.iosGroups)
        names.append(group.name);
    return historyText(QStringLiteral("histGroupsOnly")).replace(QStringLiteral("{groups}"), joinedList(names));
}
