#pragma once

#include "app/service/location_fix.h"

#include <QList>

// Great-circle distance on a sphere of radius 6 371 000 m, in metres.
double haversineMetres(double lat1, double lon1, double lat2, double lon2);

// One stay from two fixes, `a` the earlier: the position, source and
// accuracy of the more exact one (a's on a tie), a's `at`, the later
// `until`, and b's battery and charging when b has them.
LocationFix mergeLocationFixes(const LocationFix &a, const LocationFix &b);

// Fixes in time order folded into stays: a fix near the last stay (within
// the larger of 40 m and the two accuracies) widens it, and a short
// (under 20 minutes) non-gps excursion between two fixes at one place is
// dropped as noise. The input is not changed.
QList<LocationFix> compactLocationHistory(const QList<LocationFix> &fixes);

// The local calendar day `dayOffset` days before `today`: its midnight and
// the next day's midnight. Calendar days, not 24-hour steps, so a day with a
// daylight-saving change is 23 or 25 hours long and still starts at 00:00.
struct LocationDay {
    QDateTime from;
    QDateTime to;
};
LocationDay locationDayWindow(int dayOffset, const QDate &today = QDate::currentDate());
// The day chip's date from index 2 on: "dd/MM" of that calendar day.
QString locationChipDate(int dayOffset, const QDate &today = QDate::currentDate());
