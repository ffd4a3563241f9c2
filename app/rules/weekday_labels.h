#pragma once

#include <QMap>
#include <QString>

#include <set>

#include "app/kit/rule_texts.h" // weekdayShortLabels

// The days of a schedule: the every-day text for all seven, else each
// day's short label in ascending order, joined by ", ".
QString scheduleDaysText(const std::set<int> &days);
