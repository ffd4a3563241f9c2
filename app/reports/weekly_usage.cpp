#include "app/reports/weekly_usage.h"

#include "app/kit/process_display_name.h"
#include "app/reports/site_blocking.h"
#include "app/service/usage_sites.h"

#include <QHash>

QDate twoWeeksStart(const QDate &today)
{
    return today.addDays(-13);
}

std::optional<int> limitForDate(const DevicePolicy &policy, const QDate &date)
{
    const auto weekday = policy.weeklyLimitsMin.constFind(date.dayOfWeek());
    if (weekday != policy.weeklyLimitsMin.cend())
        return *weekday;
    return policy.dailyLimitMin;
}

bool isCountedSite(const UsageDay &day, const QString &site)
{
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

WeeklyUsage summarizeWeeklyUsage(const QList<UsageDay> &days, const QDate &today, const DevicePolicy &policy)
{
    QHash<QString, const UsageDay *> byDay;
    for (const UsageDay &day : days)
        byDay.insert(day.day, &day);
    WeeklyUsage week;
    for (int n = 6; n >= 0; --n) {
        week.thisWeek.append(today.addDays(-n));
        week.lastWeek.append(today.addDays(-n - 7));
    }
    auto key = [](const QDate &date) { return date.toString(Qt::ISODate); };
    for (const QDate &date : week.lastWeek) {
        if (const UsageDay *day = byDay.value(key(date)))
            week.previousTotal += day->totalMin;
    }
    for (const QDate &date : week.thisWeek) {
        const UsageDay *day = byDay.value(key(date));
        week.dailyMinutes.append(day ? day->totalMin : 0);
        week.dailyLimits.append(limitForDate(policy, date));
        if (!day)
            continue;
        week.weekTotal += day->totalMin;
        for (auto it = day->apps.begin(); it != day->apps.end(); ++it) {
            if (!isOwnOrSystemProcess(it.key()))
                week.appMinutes[it.key()] += it.value();
        }
        for (const SiteUsage &site : groupAppUsage(day->domains, day->visits)) {
            if (isCountedSite(*day, site.name))
                week.siteMinutes[site.name] += site.total;
        }
    }
    if (!week.siteMinutes.isEmpty()) {
        const QSet<QString> blocked = blockedDomainsOf(policy);
        for (auto it = week.siteMinutes.begin(); it != week.siteMinutes.end(); ++it) {
            if (isDomainBlocked(it.key(), blocked, policy))
                week.blockedSites.insert(it.key());
        }
    }
    return week;
}
