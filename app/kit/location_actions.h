#pragma once

#include "app/service/child_device.h"
#include "app/service/location_fix.h"
#include "platform/map/geo_point.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

// What the location card and the location screen share: the texts of a
// fix, its links, and copying or sharing it.

// The child's name (trimmed) when there is one, else the device's name.
QString deviceDisplayName(const ChildDevice &device);
// The public map's search page for the position (6 decimals each).
QString locationMapLink(const LocationFix &fix);
// The public map's directions page to the fix, from `origin` when it is
// known; 6 decimals each.
QString locationDirectionsLink(const LocationFix &to, const std::optional<GeoPoint> &origin = std::nullopt);
// Opens the directions page outside the application.
void openDirections(const LocationFix &to, const std::optional<GeoPoint> &origin = std::nullopt);
// "HH:MM", followed by " DD/MM" when not today.
QString locationShareTime(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
// The share message's first line, a line break, then the map link.
QString buildLocationShareText(const QString &child, const LocationFix &fix,
                               const QDateTime &now = QDateTime::currentDateTime());
// Source · accuracy [· battery [· charging]].
QString locationDetailLine(const LocationFix &fix);
QString locationSourceText(const QString &source);

// Puts the text on the clipboard and says "copied" in the context's window
// (replacing a message shown now).
void copyLocationText(QWidget *context, const QString &text);
// There is no system share sheet on this desktop: the share text is copied
// instead, as when sharing is not available.
void shareChildLocation(QWidget *context, const ChildDevice &device, const LocationFix &fix);

// "~775 m from you": the distance on the WGS-84 ellipsoid to the nearest
// metre (0 when it cannot be computed).
QString fromMeText(const GeoPoint &own, const LocationFix &fix);
