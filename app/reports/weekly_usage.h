#pragma once

#include "app/service/child_device.h"
#include "app/service/usage_day.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

// What the weekly usage tab shows for 14 days of usage ending on `today`:
// the two weeks' totals, the last seven days with their limits, and the
// week's apps and sites. Days are calendar days: a week across a change of
// daylight-saving time still holds seven dates.
struct WeeklyUsage {
    QList<QDate> thisWeek; // today - 6 ... today
    QList<QDate> lastWeek; // today - 13 ... today - 7
    int weekTotal = 0;
    int previousTotal = 0;
    QList<int> dailyMinutes;
    QList<std::optional<int>> dailyLimits;
    QMap<QString, int> appMinutes;  // process -> minutes, own and system processes left out
    QMap<QString, int> siteMinutes; // site -> minutes
    QSet<QString> blockedSites;     // the sites of siteMinutes the web filter blocks
};

// The first day of the 14 that end on `today`.
QDate twoWeeksStart(const QDate &today);

WeeklyUsage summarizeWeeklyUsage(const QList<UsageDay> &days, const QDate &today, const DevicePolicy &policy);

// The limit that applies on the date: its weekday's (1 = Monday) entry,
// else the daily limit.
std::optional<int> limitForDate(const DevicePolicy &policy, const QDate &date);
// True when the day's browsed set is empty or holds the site.
bool isCountedSite(const UsageDay &day, const QString &site);
// The shown name of an app: the device's installed app of that id, else
// the display name of the process.
QString appUsageRowName(const ChildDevice &device, const QString &process);
