#include "app/service/location_history.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool near(const LocationFix &a, const LocationFix &b)
{
    const double bound = std::max(40.0, a.accuracyMeters + b.accuracyMeters);
    return haversineMetres(a.latitude, a.longitude, b.latitude, b.longitude) <= bound;
}

constexpr qint64 kExcursionMs = 20 * 60 * 1000;

} // namespace

double haversineMetres(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double rad = std::numbers::pi / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLon = (lon2 - lon1) * rad;
    const double h = std::pow(std::sin(dLat / 2), 2) + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dLon / 2), 2);
    return 12742000.0 * std::asin(std::min(std::sqrt(h), 1.0));
}

LocationFix mergeLocationFixes(const LocationFix &a, const LocationFix &b)
{
    LocationFix merged = a;
    if (b.accuracyMeters < a.accuracyMeters) {
        merged.latitude = b.latitude;
        merged.longitude = b.longitude;
        merged.source = b.source;
        merged.accuracyMeters = b.accuracyMeters;
    }
    merged.at = a.at;
    merged.until = b.until > a.until ? b.until : a.until;
    if (b.batteryPercent)
        merged.batteryPercent = b.batteryPercent;
    if (b.charging)
        merged.charging = b.charging;
    return merged;
}

QList<LocationFix> compactLocationHistory(const QList<LocationFix> &fixes)
{
    QList<LocationFix> out;
    for (const LocationFix &fix : fixes) {
        if (out.isEmpty()) {
            out.append(fix);
        } else if (near(out.last(), fix)) {
            out.last() = mergeLocationFixes(out.last(), fix);
        } else if (out.size() >= 2 && out.last().source != QLatin1String("gps")
                   && out.last().at.msecsTo(out.last().until) < kExcursionMs && near(out.at(out.size() - 2), fix)) {
            out.removeLast();
            out.last() = mergeLocationFixes(out.last(), fix);
        } else {
            out.append(fix);
        }
    }
    return out;
}

LocationDay locationDayWindow(int dayOffset, const QDate &today)
{
    const QDate day = today.addDays(-dayOffset);
    return LocationDay{day.startOfDay(), day.addDays(1).startOfDay()};
}

QString locationChipDate(int dayOffset, const QDate &today)
{
    return today.addDays(-dayOffset).toString(QStringLiteral("dd/MM"));
}
