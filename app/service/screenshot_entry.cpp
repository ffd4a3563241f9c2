#include "app/service/screenshot_entry.h"

#include "app/service/record_error.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

QString screenshotDayKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList utcDaysOfLocalDay(const QDate &date)
{
    const QDateTime start = QDateTime(date, QTime(0, 0)).toUTC();
    const QDateTime end = QDateTime(date.addDays(1), QTime(0, 0)).toUTC().addMSecs(-1);
    QStringList keys{screenshotDayKey(start.date())};
    if (end.date() != start.date())
        keys.append(screenshotDayKey(end.date()));
    return keys;
}

ScreenshotEntry parseScreenshotEntry(const QJsonValue &value)
{
    if (!value.isObject())
        throw RecordTypeError(QStringLiteral("a screenshot is not an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    if (!id.isDouble())
        throw RecordTypeError(QStringLiteral("a screenshot's id is not a number"));
    const QJsonValue taken = object.value(QLatin1String("takenAt"));
    if (!taken.isString())
        throw RecordTypeError(QStringLiteral("a screenshot's takenAt is not a text"));
    QDateTime at = QDateTime::fromString(taken.toString(), Qt::ISODateWithMs);
    if (!at.isValid())
        throw RecordFormatError(QStringLiteral("a screenshot's takenAt is not a time"));
    if (at.timeSpec() != Qt::LocalTime)
        at = at.toLocalTime();
    return ScreenshotEntry{qint64(id.toDouble()), at};
}

QList<ScreenshotEntry> parseScreenshotList(const QJsonValue &reply)
{
    if (!reply.isArray())
        throw RecordTypeError(QStringLiteral("the screenshots reply is not a list"));
    QList<ScreenshotEntry> list;
    const QJsonArray array = reply.toArray();
    list.reserve(array.size());
    for (const QJsonValue &item : array)
        list.append(parseScreenshotEntry(item));
    return list;
}

QList<ScreenshotEntry> screenshotsOfLocalDay(const QList<QList<ScreenshotEntry>> &replies, const QDate &day)
{
    QList<ScreenshotEntry> kept;
    QSet<qint64> ids;
    for (const QList<ScreenshotEntry> &reply : replies) {
        for (const ScreenshotEntry &entry : reply) {
            if (entry.takenAt.date() != day || ids.contains(entry.id))
                continue;
            ids.insert(entry.id);
            kept.append(entry);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ScreenshotEntry &a, const ScreenshotEntry &b) { return a.takenAt < b.takenAt; });
    return kept;
}

ShotHours groupShotsByHour(const QList<ScreenshotEntry> &screenshots)
{
    ShotHours result{screenshots, {}};
    std::stable_sort(result.shots.begin(), result.shots.end(),
                     [](const ScreenshotEntry &a, const ScreenshotEntry &b) { return a.takenAt > b.takenAt; });
    for (int i = 0; i < result.shots.size(); ++i) {
        const int hour = result.shots.at(i).takenAt.time().hour();
        if (!result.groups.isEmpty() && result.groups.last().hour == hour)
            ++result.groups.last().count;
        else
            result.groups.append(ShotHourGroup{1, hour, i});
    }
    return result;
}

int shotGapMinutes(const QList<ScreenshotEntry> &newestFirst, int index, int intervalSec)
{
    if (intervalSec < 1 || index < 0 || index >= newestFirst.size() - 1)
        return 0;
    const qint64 gap = newestFirst.at(index + 1).takenAt.secsTo(newestFirst.at(index).takenAt);
    const qint64 threshold = std::max<qint64>(qint64(3) * intervalSec / 2, qint64(intervalSec) + 60);
    return gap > threshold ? int(gap / 60) : 0;
}
