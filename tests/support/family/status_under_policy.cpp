#include "tests/support/family/status_under_policy.h"

#include <QJsonArray>
#include <QTime>

#include <optional>

namespace {

QDateTime timeOf(const QJsonObject &policy, const char *key)
{
    return QDateTime::fromString(policy.value(QLatin1String(key)).toString(), Qt::ISODate);
}

bool isAhead(const QDateTime &moment, const QDateTime &now)
{
    return moment.isValid() && now < moment;
}

bool hasDay(const QJsonArray &days, int day)
{
    for (const QJsonValue &d : days) {
        if (d.toInt() == day)
            return true;
    }
    return false;
}

// A lock schedule in force now; a window whose end is before its start runs
// over midnight and belongs to the day it starts on.
bool lockScheduleInForce(const QJsonObject &policy, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QTime time = local.time();
    const int today = local.date().dayOfWeek();
    const int yesterday = today == 1 ? 7 : today - 1;
    for (const QJsonValue &v : policy.value(QLatin1String("schedules")).toArray()) {
        const QJsonObject rule = v.toObject();
        if (!rule.value(QLatin1String("enabled")).toBool(true) || rule.value(QLatin1String("action")).toString(QStringLiteral("lock")) != QLatin1String("lock"))
            continue;
        const QTime start = QTime::fromString(rule.value(QLatin1String("start")).toString(), QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(rule.value(QLatin1String("end")).toString(), QStringLiteral("HH:mm"));
        if (!start.isValid() || !end.isValid())
            continue;
        const QJsonArray days = rule.value(QLatin1String("days")).toArray();
        const bool inForce = start <= end ? hasDay(days, today) && start <= time && time < end
                                          : (hasDay(days, today) && time >= start) || (hasDay(days, yesterday) && time < end);
        if (inForce)
            return true;
    }
    return false;
}

std::optional<int> todayLimit(const QJsonObject &policy, const QDateTime &now)
{
    const QJsonValue weekly = policy.value(QLatin1String("weeklyLimitsMin"))
                                  .toObject()
                                  .value(QString::number(now.toLocalTime().date().dayOfWeek()));
    if (weekly.isDouble())
        return weekly.toInt();
    const QJsonValue daily = policy.value(QLatin1String("dailyLimitMin"));
    if (daily.isDouble())
        return daily.toInt();
    return std::nullopt;
}

} // namespace

QString policyDay(const QDateTime &now)
{
    return now.toLocalTime().date().toString(Qt::ISODate);
}

QJsonObject statusUnderPolicy(const QJsonObject &policy, QJsonObject status, const QDateTime &now, bool followSchedules)
{
    const bool unlocked = isAhead(timeOf(policy, "unlockUntil"), now);
    const bool parentLock = !unlocked
        && (policy.value(QLatin1String("lockedNow")).toBool() || isAhead(timeOf(policy, "lockedUntil"), now));
    const bool scheduleLock = !unlocked && followSchedules && lockScheduleInForce(policy, now);

    bool limitReached = false;
    if (const auto limit = todayLimit(policy, now)) {
        const int bonus = policy.value(QLatin1String("bonusDate")).toString() == policyDay(now)
            ? policy.value(QLatin1String("bonusMin")).toInt()
            : 0;
        const int remaining = std::max(0, *limit + bonus - status.value(QLatin1String("todayMin")).toInt());
        status.insert(QStringLiteral("remainingMin"), remaining);
        limitReached = !unlocked && remaining == 0;
    } else {
        status.remove(QStringLiteral("remainingMin"));
    }

    const char *reason = parentLock ? "parent" : scheduleLock ? "schedule" : limitReached ? "dailyLimit" : nullptr;
    status.insert(QStringLiteral("locked"), reason != nullptr);
    if (reason)
        status.insert(QStringLiteral("lockReason"), QLatin1String(reason));
    else
        status.remove(QStringLiteral("lockReason"));
    return status;
}
