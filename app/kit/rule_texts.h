#pragma once

#include "app/service/device_policy.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <set>

// Texts of rule days and slots.

// Weekday 1 (Monday) to 7: "T2" ... "CN" in Vietnamese, else the current
// locale's abbreviated day names. Built anew on every call.
QMap<int, QString> weekdayShortLabels();
// Every day: the catalogue's every-day text; otherwise runs of three or
// more days as "first–last", shorter runs day by day, joined as a list in
// the app's language (", " in English).
QString formatDaySet(const std::set<int> &days);
// The day set, a blank, then the all-day text in lower case (start equal
// to end) or "start–end".
QString formatScheduleSlot(const ScheduleSlot &slot);
// "<limit> per day" and the slots joined by "; ", joined by " · "; empty
// with neither.
QString appRuleSummary(const std::optional<int> &dailyMinutes, const QList<ScheduleSlot> &slots);
