#include "app/service/location_fix.h"

#include "app/service/record_json.h"

using namespace recordjson;
using L1 = QLatin1StringView;

LocationFix LocationFix::fromJson(const QJsonObject &json)
{
    LocationFix f;
    f.latitude = requiredReal(json, L1("lat"));
    f.longitude = requiredReal(json, L1("lon"));
    f.accuracyMeters = optReal(json, L1("acc")).value_or(5000);
    if (auto src = optText(json, L1("src")))
        f.source = std::move(*src);
    const auto at = optTime(json, L1("at"));
    f.at = at ? at->toLocalTime() : QDateTime::currentDateTime();
    const auto until = optTime(json, L1("until"));
    f.until = until ? until->toLocalTime() : f.at;
    f.batteryPercent = optInt(json, L1("battery"));
    f.charging = optBool(json, L1("charging"));
    return f;
}

LocationFix parseLocationFix(const QJsonObject &json)
{
    return LocationFix::fromJson(json);
}
