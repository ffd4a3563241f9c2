#pragma once

// Stand-ins for the web filter rules and weekday labels that the rules
// screens bring (domain matching, the effective blocked set, web filter
// copies, short weekday names), kept to what the reports use until those
// land; then this file goes and their headers are included instead.

#include "app/service/device_policy.h"

#include <QLocale>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

inline QString serviceWebDomain()
{
    return QStringLiteral("tarnevoltlumen.com");
}

inline bool domainMatches(const QString &host, const QString &rule)
{
    const QString h = host.trimmed().toLower();
    const QString r = rule.trimmed().toLower();
    return !r.isEmpty() && (h == r || h.endsWith(QLatin1Char('.') + r));
}

inline QSet<QString> effectiveBlockedDomains(const DevicePolicy &policy, const QList<AppCatalogueEntry> &)
{
    QSet<QString> blocked;
    if (!policy.web.enabled)
        return blocked;
    for (const QString &entry : policy.web.blockList)
        blocked.insert(entry.trimmed().toLower());
    return blocked;
}

struct WebFilterChanges {
    std::optional<bool> enabled;
    std::optional<QStringList> blockList;
};

inline WebFilterSettings copyWebFilterWith(const WebFilterSettings &filter, const WebFilterChanges &changes)
{
    WebFilterSettings copy = filter;
    if (changes.enabled)
        copy.enabled = *changes.enabled;
    if (changes.blockList)
        copy.blockList = *changes.blockList;
    return copy;
}

inline QMap<int, QString> weekdayShortLabels()
{
    QMap<int, QString> labels;
    for (int day = 1; day <= 7; ++day)
        labels.insert(day, QLocale().dayName(day, QLocale::ShortFormat));
    return labels;
}
