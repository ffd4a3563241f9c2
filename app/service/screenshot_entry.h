#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// One screenshot of a child's device: the service's id and the moment it
// was taken, in local time.
struct ScreenshotEntry {
    qint64 id = 0;
    QDateTime takenAt;
    bool operator==(const ScreenshotEntry &) const = default;
};

// A run of consecutive screenshots (newest first) in one local hour;
// start indexes the run's newest screenshot in the newest-first list.
struct ShotHourGroup {
    int count = 1;
    int hour = 0;
    int start = 0;
    bool operator==(const ShotHourGroup &) const = default;
};

// yyyy-MM-dd of the calendar date.
QString screenshotDayKey(const QDate &date);

// The UTC days (day keys) that the local calendar day of `date` spans, in
// order: one key, or two when the zone is not at UTC.
QStringList utcDaysOfLocalDay(const QDate &date);

// One element of a screenshots reply. "takenAt" with a zone is turned into
// local time; one without a zone is local as written. Throws RecordTypeError
// for a wrong type, RecordFormatError for a text that is not a time.
ScreenshotEntry parseScreenshotEntry(const QJsonValue &value);
// A whole reply, in its order; throws as parseScreenshotEntry, and
// RecordTypeError when the reply is not a list.
QList<ScreenshotEntry> parseScreenshotList(const QJsonValue &reply);

// The entries of the UTC-day replies (in key order) that fall on the local
// day, each id once (the first kept), oldest first.
QList<ScreenshotEntry> screenshotsOfLocalDay(const QList<QList<ScreenshotEntry>> &replies, const QDate &day);

struct ShotHours {
    QList<ScreenshotEntry> shots; // newest first
    QList<ShotHourGroup> groups;
};
// The screenshots newest first and their runs by local hour.
ShotHours groupShotsByHour(const QList<ScreenshotEntry> &screenshots);

// The gap note before the screenshot at `index` of the newest-first list,
// in whole minutes; 0 when the gap to the next older one is not longer than
// max(3 * interval / 2, interval + 60) seconds.
int shotGapMinutes(const QList<ScreenshotEntry> &newestFirst, int index, int intervalSec);
