#include "app/kit/location_actions.h"

#include "app/kit/formatting.h"
#include "app/kit/location_text.h"
#include "app/kit/snack_bar.h"
#include "platform/map/geodesic_distance.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>

QString deviceDisplayName(const ChildDevice &device)
{
    const QString child = device.childName.trimmed();
    return child.isEmpty() ? device.name : child;
}

namespace {
QString coordinates(double lat, double lon)
{
    return QString::number(lat, 'f', 6) + QLatin1Char(',') + QString::number(lon, 'f', 6);
}
} // namespace

QString locationMapLink(const LocationFix &fix)
{
    return QStringLiteral("https://www.google.com/maps/search/?api=1&query=") + coordinates(fix.latitude, fix.longitude);
}

QString locationDirectionsLink(const LocationFix &to, const std::optional<GeoPoint> &origin)
{
    QString link = QStringLiteral("https://www.google.com/maps/dir/?api=1");
    if (origin)
        link += QStringLiteral("&origin=") + coordinates(origin->latitude, origin->longitude);
    return link + QStringLiteral("&destination=") + coordinates(to.latitude, to.longitude);
}

void openDirections(const LocationFix &to, const std::optional<GeoPoint> &origin)
{
    QDesktopServices::openUrl(QUrl(locationDirectionsLink(to, origin)));
}

QString locationShareTime(const QDateTime &time, const QDateTime &now)
{
    QString text = formatClockTime(time);
    if (time.toLocalTime().date() != now.toLocalTime().date())
        text += time.toLocalTime().toString(QStringLiteral(" dd/MM"));
    return text;
}

QString buildLocationShareText(const QString &child, const LocationFix &fix, const QDateTime &now)
{
    return locationText(QStringLiteral("shareText"), {{QStringLiteral("child"), child},
                                                      {QStringLiteral("time"), locationShareTime(fix.until, now)},
                                                      {QStringLiteral("m"), formatDistance(fix.accuracyMeters)}})
        + QLatin1Char('\n') + locationMapLink(fix);
}

QString locationSourceText(const QString &source)
{
    return locationText(QStringLiteral("src.") + source);
}

QString locationDetailLine(const LocationFix &fix)
{
    QStringList parts{locationSourceText(fix.source),
                      locationText(QStringLiteral("acc"), {{QStringLiteral("m"), formatDistance(fix.accuracyMeters)}})};
    if (fix.batteryPercent) {
        QString battery = locationText(QStringLiteral("battery"), {{QStringLiteral("n"), QString::number(*fix.batteryPercent)}});
        if (fix.charging.value_or(false))
            battery += QStringLiteral(" · ") + locationText(QStringLiteral("charging"));
        parts << battery;
    }
    return parts.join(QStringLiteral(" · "));
}

void copyLocationText(QWidget *context, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    showSnackBar(context, locationText(QStringLiteral("copied")));
}

void shareChildLocation(QWidget *context, const ChildDevice &device, const LocationFix &fix)
{
    copyLocationText(context, buildLocationShareText(deviceDisplayName(device), fix));
}

QString fromMeText(const GeoPoint &own, const LocationFix &fix)
{
    const double metres = geodesicDistanceMeters(own, {fix.latitude, fix.longitude});
    const double shown = std::isfinite(metres) ? std::round(metres) : 0;
    return locationText(QStringLiteral("fromMe"), {{QStringLiteral("m"), formatDistance(shown)}});
}
