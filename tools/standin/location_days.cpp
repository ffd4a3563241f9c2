/*
 * Builds a week of location fixes from a fixed daily timetable and hands it to the location player
 * for each device with a position. The stored position serves as home, and placeAt gives the
 * offset from it for a minute of the day. Each refresh computes the whole week again, so days roll
 * over without any stored progress.
 */
#include "tools/standin/location_days.h"

#include <QJsonObject>

namespace {

// Offsets in degrees from home, with the accuracy and source that the fix reports.
struct Place {
    double dLat;
    double dLon;
    double acc;
    const char *src;
};

// Where the child is at a time of day (minutes since midnight).
Place placeAt(int minute)
{
    const Place home{0, 0, 25, "wifi"};
    const Place school{0.0105, 0.0062, 12, "gps"};
    const Place park{0.0040, -0.0071, 18, "gps"};
    if (minute < 7 * 60 + 30 || minute >= 17 * 60 + 45)
        return home;
    if (minute < 8 * 60) {
        // The share of the way covered: at 7:45 it is 15 / 30 = 0.5, so the child is at half the
        // school's offset. The 30.0 keeps the division from being truncated to 0.
        const double t = (minute - 7 * 60 - 30) / 30.0;
        return {school.dLat * t, school.dLon * t, 30, "network"};
    }
    if (minute < 16 * 60)
        return school;
    if (minute < 16 * 60 + 30) {
        const double t = (minute - 16 * 60) / 30.0;
        return {school.dLat + (park.dLat - school.dLat) * t, school.dLon + (park.dLon - school.dLon) * t, 30, "network"};
    }
    if (minute < 17 * 60 + 30)
        return park;
    // From 17:30 to 17:45 the child stands halfway home; at 15-minute steps this gives one fix.
    return {park.dLat / 2, park.dLon / 2, 30, "network"};
}

} // namespace

LocationDays::LocationDays(FamilyServiceDouble &service, LocationPlayer &player, QObject *parent)
    : QObject(parent)
    , mService(service)
    , mPlayer(player)
{
    // Filled at once, so the history does not wait five minutes for the first timeout.
    refresh();
    mTimer.setInterval(5 * 60 * 1000);
    connect(&mTimer, &QTimer::timeout, this, &LocationDays::refresh);
    mTimer.start();
}

QJsonArray LocationDays::weekOf(double lat, double lon, const QDateTime &now)
{
    QJsonArray fixes;
    const QDate today = now.date();
    // Oldest day first, so the fixes come out in time order.
    for (int back = 6; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        for (int minute = 0; minute < 24 * 60; minute += 15) {
            const QDateTime at(day, QTime(minute / 60, minute % 60));
            // Only today can be cut short: at 10:07 it ends with the 10:00 fix.
            if (at > now)
                break;
            const Place place = placeAt(minute);
            // Each fix lasts 14 minutes, one less than the step, so neighbours do not overlap. The
            // battery falls from 100 at midnight to 29 at 23:45 (1425 / 20 = 71).
            fixes.append(QJsonObject{{"lat", lat + place.dLat}, {"lon", lon + place.dLon}, {"acc", place.acc},
                                     {"src", place.src}, {"at", at.toUTC().toString(Qt::ISODateWithMs)},
                                     {"until", at.addSecs(14 * 60).toUTC().toString(Qt::ISODateWithMs)},
                                     {"battery", 100 - (minute / 20) % 80}});
        }
    }
    return fixes;
}

void LocationDays::refresh()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue &value : mService.state().devices()) {
        const QJsonObject device = value.toObject();
        const QJsonObject location = device.value(QLatin1String("location")).toObject();
        if (!location.contains(QLatin1String("lat")))
            continue;
        mPlayer.setHistory(device.value(QLatin1String("id")).toString(),
                           weekOf(location.value(QLatin1String("lat")).toDouble(), location.value(QLatin1String("lon")).toDouble(), now));
    }
}
