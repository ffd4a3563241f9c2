#pragma once

#include "app/service/device_policy.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The rules by which a device's web filter blocks sites: the levels and
// their categories, the resolver hosts an enabled filter always blocks, and
// the domain matching that editors and reports share. Pure functions.

struct WebCategory {
    QString id;
    QString label; // built-in label, shown when no shared text names it
    QStringList domains;
};

// The six categories, in their display order.
const QList<WebCategory> &webCategories();
// Public DNS-over-HTTPS resolver hosts (12).
const QStringList &dohResolverHosts();
// The family service's own web site: never blocked.
QString serviceWebDomain();

// A bare domain in lower case: no scheme, path, query, fragment, port, one
// leading "www." and one trailing dot dropped. May be empty.
QString normalizeDomain(const QString &text);
// True when `host` is the rule's domain or one of its subdomains; an empty
// rule matches nothing.
bool domainMatches(const QString &host, const QString &rule);

// The category ids blocked at the filter's level, in table order (for a
// custom level, the filter's own set).
QStringList blockedCategoriesForLevel(const WebFilterSettings &filter);

// Every domain the policy's web filter blocks. `apps` are the entries whose
// domains follow a blocked main site: the policy's custom apps are taken
// first, then these (the built-in catalogue).
QSet<QString> effectiveBlockedDomains(const DevicePolicy &policy, const QList<AppCatalogueEntry> &builtInApps);
// The same with the built-in app catalogue.
QSet<QString> effectiveBlockedDomains(const DevicePolicy &policy);

// Whether `host` falls under any domain of `blocked` (a set as made by
// effectiveBlockedDomains): walks the host and its parent domains.
bool isHostBlocked(const QSet<QString> &blocked, const QString &host);

// Changes for copyWebFilterWith: a field left unset keeps its value.
struct WebFilterChanges {
    std::optional<bool> enabled;
    std::optional<WebFilterLevel> level;
    std::optional<std::set<QString>> customCategories;
    std::optional<QStringList> blockList;
    std::optional<QStringList> allowList;
    std::optional<bool> forceSafeSearch;
    std::optional<bool> blockOtherBrowsers;
    std::optional<QMap<QString, int>> siteLimits;
    std::optional<QMap<QString, QList<ScheduleSlot>>> siteWindows;
    std::optional<bool> allowOnly;
    std::optional<bool> youtubeStrict;
    std::optional<bool> blockShorts;
    std::optional<bool> blockFbVideo;
    std::optional<bool> blockZaloMedia;
    std::optional<QStringList> youtubeChannels;
    std::optional<bool> youtubeChannelsAllowOnly;
};
WebFilterSettings copyWebFilterWith(const WebFilterSettings &filter, const WebFilterChanges &changes);
