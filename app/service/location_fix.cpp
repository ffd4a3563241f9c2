#include "app/service/location_fix.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"

#include <cmath>

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

// A required coordinate within +-limit degrees; anything else is no position.
template <typename Object>
double coordinate(const Object &json, Key key, double limit)
{
    const double degrees = requiredReal(json, key);
    if (!(std::abs(degrees) <= limit))
        throw RecordFormatError(QStringLiteral("Coordinate out of range for \"%1\"").arg(key));
    return degrees;
}

template <typename Object>
LocationFix readFix(const Object &json)
{
    LocationFix f;
    f.latitude = coordinate(json, L1("lat"), 90);
    f.longitude = coordinate(json, L1("lon"), 180);
    // A negative accuracy or a battery beyond 0-100 % reads as not reported.
    if (const auto acc = optReal(json, L1("acc")); acc && *acc >= 0)
        f.accuracyMeters = *acc;
    if (auto src = optText(json, L1("src")))
        f.source = std::move(*src);
    const auto at = optTime(json, L1("at"));
    f.at = at ? at->toLocalTime() : QDateTime::currentDateTime();
    const auto until = optTime(json, L1("until"));
    // A confirmation before the position was taken is no confirmation.
    f.until = until && *until >= f.at ? until->toLocalTime() : f.at;
    if (const auto battery = optCount(json, L1("battery")); battery && *battery <= 100)
        f.batteryPercent = battery;
    f.charging = optBool(json, L1("charging"));
    return f;
}

} // namespace

LocationFix LocationFix::fromJson(const QJsonObject &json)
{
    return readFix(json);
}

LocationFix LocationFix::fromJson(const FlatJsonObject &json)
{
    return readFix(json);
}

LocationFix parseLocationFix(const QJsonObject &json)
{
    return LocationFix::fromJson(json);
}

LocationFix parseLocationFix(const FlatJsonObject &json)
{
    return LocationFix::fromJson(json);
}
