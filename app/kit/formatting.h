#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "app/kit/screen_texts.h"
#include "app/service/web_filter_level.h"

// Short texts for numbers, times and dates that every screen shows.

// "1023 B", "2 KB", "1,5 MB", "150 MB"; stays in TB beyond 1024 TB.
QString formatByteSize(qint64 bytes);

// "999 m", "1.2 km", "12 km".
QString formatDistance(double metres);

// A whole number of at least two digits ("09", "23").
QString formatTwoDigits(int n);

// Local 24-hour "HH:MM".
QString formatClockTime(const QDateTime &instant);

// "justNow", "minAgo", "hourAgo" or "dayAgo" of the given table (the
// location screen's texts), with {n} filled.
QString formatTimeAgo(const QDateTime &instant, const ScreenTextLookup &texts,
                      const QDateTime &now = QDateTime::currentDateTimeUtc());

// The shared "min", "hour" or "hourMin" text.
QString formatShortDuration(int minutes);
QString formatShortDurationIn(const QString &languageCode, int minutes);

// yyyy-MM-dd of the date's own fields.
QString formatIsoDate(const QDate &date);

// "45p", "2g", "1g05" in Vietnamese; "0:45", "1:05" elsewhere.
QString formatMinutesCompact(int minutes);
QString formatMinutesCompactIn(const QString &languageCode, int minutes);

// Minutes since midnight as "HH:MM".
QString formatTimeOfDay(int minutesSinceMidnight);

// "d/m/yyyy" to a date; none for anything that is not a real date.
std::optional<QDate> parseDayMonthYear(const std::optional<QString> &text);

// The catalogue name of a web filter level; any level past strict reads as
// custom.
QString webFilterLevelLabel(WebFilterLevel level);
