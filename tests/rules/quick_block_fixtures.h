#pragma once

#include "app/service/child_device.h"

#include <QDateTime>

#include <set>

// Devices and moments for the quick block tables. Moments are local time
// of the test's zone (seven hours ahead of UTC); 2027-01-01 is a Friday.
namespace qbfix {

inline QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, minute, second), Qt::LocalTime);
}

inline Schedule schedule(const QString &label, std::set<int> days, const char *start, const char *end,
                         ScheduleAction action = ScheduleAction::noInternet, bool enabled = true)
{
    Schedule s;
    s.id = QStringLiteral("s-") + label;
    s.label = label;
    s.days = std::move(days);
    s.start = TimeOfDay::parse(QString::fromLatin1(start));
    s.end = TimeOfDay::parse(QString::fromLatin1(end));
    s.action = action;
    s.enabled = enabled;
    return s;
}

inline ChildDevice device(QList<Schedule> schedules = {}, std::optional<QuickBlock> manual = {})
{
    ChildDevice d;
    d.id = QStringLiteral("dev-pc-minh");
    d.name = QStringLiteral("Minh PC");
    d.childName = QStringLiteral("Minh");
    d.policy.schedules = std::move(schedules);
    d.policy.quickBlock = std::move(manual);
    return d;
}

} // namespace qbfix
