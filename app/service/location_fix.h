#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class FlatJsonObject;

// A reported position of a device.
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double accuracyMeters = 5000;
    QString source = QStringLiteral("network");
    QDateTime at;    // local time; now when missing or unreadable
    QDateTime until; // local time; `at` when missing or unreadable
    std::optional<int> batteryPercent;
    std::optional<bool> charging;

    // "lat" and "lon" (numbers within +-90 and +-180 degrees) are required;
    // throws RecordTypeError, or RecordFormatError when out of range.
    static LocationFix fromJson(const QJsonObject &json);
    static LocationFix fromJson(const FlatJsonObject &json);
    bool operator==(const LocationFix &) const = default;
};

LocationFix parseLocationFix(const QJsonObject &json);
LocationFix parseLocationFix(const FlatJsonObject &json);
