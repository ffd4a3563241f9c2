#pragma once

#include <QMap>
#include <QString>

#include <set>

// Short weekday labels, 1 = Monday ... 7 = Sunday: T2 ... CN in
// Vietnamese, else the locale's abbreviated names. Built on every call.
QMap<int, QString> weekdayShortLabels();

// The days of a schedule: the every-day text for all seven, else each
// day's short label in ascending order, joined by ", ".
QString scheduleDaysText(const std::set<int> &days);
