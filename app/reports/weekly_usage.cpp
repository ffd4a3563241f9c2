/*
 * Turns up to fourteen days of usage records into the figures of a weekly report. Records are
 * indexed by ISO date, then two runs of seven dates are walked: the earlier week gives only its
 * total, the later one also daily values, limits and minutes per app and per site. Host and
 * process checks are cached in one WeekFolds object that lives for a single summary. Blocked sites
 * are worked out last, because they are picked from the finished site totals.
 */
#include "app/reports/weekly_usage.h"

#include "app/kit/process_display_name.h"
#include "app/reports/site_blocking.h"
#include "app/service/usage_sites.h"

#include <QHash>

QDate twoWeeksStart(const QDate &today)
{
    // Both ends count, so 14 days reach back 13: for the 14th of a month this gives the 1st.
    return today.addDays(-13);
}

std::optional<int> limitForDate(const DevicePolicy &policy, const QDate &date)
{
    const auto weekday = policy.weeklyLimitsMin.constFind(date.dayOfWeek());
    // An entry for the weekday replaces the daily limit altogether; the two are not combined.
    if (weekday != policy.weeklyLimitsMin.cend())
        return *weekday;
    return policy.dailyLimitMin;
}

bool isCountedSite(const UsageDay &day, const QString &site)
{
    // An empty browsed set means no filter, so every site counts, not none.
    return day.browsed.isEmpty() || day.browsed.contains(site);
}

QString appUsageRowName(const ChildDevice &device, const QString &process)
{
    for (const InstalledApp &app : device.status.installedApps) {
        if (app.id == process)
            return app.name;
    }
    return processDisplayName(process, device.policy.apps.customApps);
}

namespace {

// The minutes of one day per site, as groupAppUsage totals them (a host's
// number, else its count of visit times), without gathering times and
// hosts the week does not show. Site keys and process verdicts are kept
// across the days: the same hosts and apps come back day after day.
struct WeekFolds {
    QString serviceHost = serviceHostName();
    QHash<QString, QString> siteKeys;
    QHash<QString, bool> leftOut;

    const QString &siteKey(const QString &host)
    {
        auto it = siteKeys.constFind(host);
        // An empty key is cached for system domains, and addSiteMinutes skips it. The returned
        // reference points into the hash, so use it before the next call, which may insert and
        // move entries.
        if (it == siteKeys.cend())
            it = siteKeys.insert(host, isSystemDomain(host, serviceHost) ? QString() : registrableDomain(host.toLower()));
        return *it;
    }
    bool isLeftOut(const QString &process)
    {
        auto it = leftOut.constFind(process);
        if (it == leftOut.cend())
            it = leftOut.insert(process, isOwnOrSystemProcess(process));
        return *it;
    }
};

void addSiteMinutes(const UsageDay &day, WeekFolds &folds, QHash<QString, int> &sites)
{
    auto add = [&](const QString &host, int minutes) {
        const QString &site = folds.siteKey(host);
        if (!site.isEmpty() && isCountedSite(day, site))
            sites[site] += minutes;
    };
    for (auto it = day.domains.begin(); it != day.domains.end(); ++it)
        add(it.key(), it.value());
    // Both maps run in key order: walked side by side, a host of the visits
    // is found among the numbers without a lookup.
    auto numbered = day.domains.begin();
    for (auto it = day.visits.begin(); it != day.visits.end(); ++it) {
        // With numbers for a.com and c.com and visits to b.com and c.com, b.com steps past a.com,
        // finds no equal key and adds its visit count; c.com matches and is skipped, since its
        // number was added above.
        while (numbered != day.domains.end() && numbered.key() < it.key())
            ++numbered;
        if (numbered == day.domains.end() || numbered.key() != it.key())
            add(it.key(), int(it.value().size()));
    }
}

} // namespace

WeeklyUsage summarizeWeeklyUsage(const QList<UsageDay> &days, const QDate &today, const DevicePolicy &policy)
{
    QHash<QString, const UsageDay *> byDay;
    // The hash points into `days`, which outlives it here. If two records carry the same date, the
    // later one in the list wins.
    for (const UsageDay &day : days)
        byDay.insert(day.day, &day);
    WeeklyUsage week;
    // Both lists run oldest first: n = 6 gives today - 6 and today - 13, n = 0 gives today and
    // today - 7.
    for (int n = 6; n >= 0; --n) {
        week.thisWeek.append(today.addDays(-n));
        week.lastWeek.append(today.addDays(-n - 7));
    }
    auto key = [](const QDate &date) { return date.toString(Qt::ISODate); };
    WeekFolds folds;
    QHash<QString, int> apps;
    QHash<QString, int> sites;
    for (const QDate &date : week.lastWeek) {
        if (const UsageDay *day = byDay.value(key(date)))
            week.previousTotal += day->totalMin;
    }
    for (const QDate &date : week.thisWeek) {
        const UsageDay *day = byDay.value(key(date));
        // A day without a record still adds a zero and its limit, so the lists stay aligned with
        // thisWeek by index.
        week.dailyMinutes.append(day ? day->totalMin : 0);
        week.dailyLimits.append(limitForDate(policy, date));
        if (!day)
            continue;
        week.weekTotal += day->totalMin;
        for (auto it = day->apps.begin(); it != day->apps.end(); ++it) {
            if (!folds.isLeftOut(it.key()))
                apps[it.key()] += it.value();
        }
        addSiteMinutes(*day, folds, sites);
    }
    for (auto it = apps.begin(); it != apps.end(); ++it)
        week.appMinutes.insert(it.key(), it.value());
    for (auto it = sites.begin(); it != sites.end(); ++it)
        week.siteMinutes.insert(it.key(), it.value());
    if (!week.siteMinutes.isEmpty()) {
        const QSet<QString> blocked = blockedDomainsOf(policy);
        for (auto it = week.siteMinutes.begin(); it != week.siteMinutes.end(); ++it) {
            if (isDomainBlocked(it.key(), blocked, policy))
                week.blockedSites.insert(it.key());
        }
    }
    return week;
}
