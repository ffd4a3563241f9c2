/*
 * Turns the JSON of a device's rules into a DevicePolicy and back, and applies partial changes to
 * one. Reading goes from parseDevicePolicy through fromJson to readPolicy, one template that
 * serves both the Qt and the flat JSON types. The larger parts are read and written by their own
 * fromJson and toJson. A policy field is named in the reader, the writer and the change function,
 * so a new field has to be added to all three.
 */
#include "app/service/device_policy.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"
#include "app/service/string_int_map.h"

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

// A part read from its object member; the default part when absent.
template <typename T, typename Object>
T partOr(const Object &o, Key key)
{
    const auto part = optObject(o, key);
    return part ? T::fromJson(*part) : T{};
}

// Weekday limits: the keys are decimal weekday numbers 1 to 7; any other key
// (one that is not a number counts as 0) and any negative number of minutes
// is dropped. Values must be numbers.
template <typename Value>
QMap<int, int> weekdayMinutes(const Value &v)
{
    QMap<int, int> out;
    if (!v.isObject())
        return out;
    const auto o = v.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        const auto minutes = it.value();
        // The type is checked before the key, so a text value is refused even under a key such as
        // "9" that would be dropped. With numbers only, {"1": 60, "8": 30, "x": 10} gives {1: 60}.
        if (!minutes.isDouble())
            throwType(L1("weeklyLimitsMin"), "numbers");
        bool ok = false;
        const int day = it.key().toInt(&ok, 10);
        const auto limit = wholeCount(minutes.toDouble());
        if (ok && day >= 1 && day <= 7 && limit)
            out.insert(day, *limit);
    }
    return out;
}

QJsonObject weekdayMinutesToJson(const QMap<int, int> &map)
{
    QJsonObject o;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        o.insert(QString::number(it.key()), it.value());
    return o;
}

// Fills a local policy that starts with the defaults of the struct, so an exception from any
// member leaves the caller without a half-read policy. Members tested with isObject() first keep
// their default when the JSON holds something else; the others leave that decision to their
// helper.
template <typename Object>
DevicePolicy readPolicy(const Object &j)
{
    DevicePolicy p;
    p.dailyLimitMin = optCount(j, L1("dailyLimitMin"));
    p.bonusMin = optCount(j, L1("bonusMin")).value_or(0);
    p.bonusDate = optText(j, L1("bonusDate"));
    p.lockedNow = boolOr(j, L1("lockedNow"), false);
    p.lockedUntil = optTime(j, L1("lockedUntil"));
    p.unlockUntil = optTime(j, L1("unlockUntil"));
    p.apps = partOr<AppRules>(j, L1("apps"));
    // A "web" that is no object reads as the default filter.
    if (const auto web = j.value(L1("web")); web.isObject())
        p.web = WebFilterSettings::fromJson(web.toObject());
    p.appLimits = parseStringIntMap(j.value(L1("appLimits")));
    p.appWindows = parseTimeWindows(j.value(L1("appWindows")));
    const auto schedules = listOrEmpty(j, L1("schedules"));
    p.schedules.reserve(schedules.size());
    for (const auto item : schedules) {
        // One item that is no object fails the whole policy, unlike app windows, where such an
        // item is skipped.
        if (!item.isObject())
            throwType(L1("schedules"), "a list of objects");
        p.schedules.append(ScheduleRule::fromJson(item.toObject()));
    }
    p.screenshots = partOr<ScreenshotSettings>(j, L1("screenshots"));
    p.weeklyLimitsMin = weekdayMinutes(j.value(L1("weeklyLimitsMin")));
    if (const auto pw = j.value(L1("pcPassword")); pw.isObject())
        p.pcPassword = PcPassword::fromJson(pw.toObject());
    p.language = optText(j, L1("language"));
    // Location counts as enabled both when "location" is absent and when its object has no
    // "enabled".
    if (const auto loc = j.value(L1("location")); loc.isObject())
        p.locationEnabled = boolOr(loc.toObject(), L1("enabled"), true);
    if (const auto notify = j.value(L1("notify")); notify.isObject()) {
        const auto n = notify.toObject();
        p.notifyPowerOn = boolOr(n, L1("powerOn"), false);
        p.notifyPowerOff = boolOr(n, L1("powerOff"), false);
    }
    // Kept as a QJsonObject whichever JSON type was read, with its members not interpreted here,
    // so toJson() can write it back as it came.
    if (const auto ios = optObject(j, L1("ios")))
        p.ios = toQJson(*ios);
    p.pauseEnd = optTime(j, L1("pauseEnd"));
    // A quick block that is not an object blocks nothing (it is only ever
    // written by the parent apps; a stray value must not hide the device).
    if (const auto qb = j.value(L1("quickBlock")); qb.isObject())
        p.quickBlock = QuickBlock::fromJson(qb.toObject());
    p.internetOkUntil = optTime(j, L1("internetOkUntil"));
    p.gamesOkUntil = optTime(j, L1("gamesOkUntil"));
    p.install = partOr<InstallRules>(j, L1("install"));
    return p;
}

} // namespace

DevicePolicy DevicePolicy::fromJson(const QJsonObject &j)
{
    return readPolicy(j);
}

DevicePolicy DevicePolicy::fromJson(const FlatJsonObject &j)
{
    return readPolicy(j);
}

// Optional members are written in two ways: some as an explicit null, others by leaving the key
// out. Both forms must read back as none or as the default in readPolicy, or a saved policy would
// differ after it is loaded again.
QJsonObject DevicePolicy::toJson() const
{
    QJsonObject o;
    o.insert(L1("dailyLimitMin"), intOrNull(dailyLimitMin));
    o.insert(L1("bonusMin"), bonusMin);
    o.insert(L1("bonusDate"), textOrNull(bonusDate));
    o.insert(L1("lockedNow"), lockedNow);
    putTime(o, L1("lockedUntil"), lockedUntil);
    putTime(o, L1("unlockUntil"), unlockUntil);
    o.insert(L1("apps"), apps.toJson());
    o.insert(L1("web"), web.toJson());
    o.insert(L1("appLimits"), stringIntMapToJson(appLimits));
    // An absent "appWindows" reads as an empty map, so nothing is lost by leaving it out.
    if (!appWindows.isEmpty())
        o.insert(L1("appWindows"), timeWindowsToJson(appWindows));
    o.insert(L1("schedules"), toObjectArray(schedules));
    o.insert(L1("screenshots"), screenshots.toJson());
    o.insert(L1("weeklyLimitsMin"), weekdayMinutesToJson(weeklyLimitsMin));
    // The null is not an object, so readPolicy turns it back into no password.
    o.insert(L1("pcPassword"), pcPassword ? QJsonValue(pcPassword->toJson()) : QJsonValue(QJsonValue::Null));
    putText(o, L1("language"), language);
    // These settings are flat fields in the struct but nested objects in JSON; the nesting here
    // must match what readPolicy looks into.
    o.insert(L1("location"), QJsonObject{{L1("enabled"), locationEnabled}});
    o.insert(L1("notify"), QJsonObject{{L1("powerOn"), notifyPowerOn}, {L1("powerOff"), notifyPowerOff}});
    if (ios)
        o.insert(L1("ios"), *ios);
    putTime(o, L1("pauseEnd"), pauseEnd);
    if (quickBlock)
        o.insert(L1("quickBlock"), quickBlock->toJson());
    putTime(o, L1("internetOkUntil"), internetOkUntil);
    putTime(o, L1("gamesOkUntil"), gamesOkUntil);
    o.insert(L1("install"), install.toJson());
    return o;
}

namespace {

// toObject() returns the object type that belongs to the value type, and this picks the matching
// DevicePolicy::fromJson overload.
template <typename Value>
DevicePolicy parseDevicePolicyImpl(const Value &json)
{
    return json.isObject() ? DevicePolicy::fromJson(json.toObject()) : DevicePolicy{};
}

} // namespace

DevicePolicy parseDevicePolicy(const QJsonValue &json)
{
    return parseDevicePolicyImpl(json);
}

DevicePolicy parseDevicePolicy(const FlatJsonValue &json)
{
    return parseDevicePolicyImpl(json);
}

QJsonObject devicePolicyToJson(const DevicePolicy &policy)
{
    return policy.toJson();
}

// Works on a copy, so the given policy stays as it was. For example, a lockedUntil producer that
// returns std::nullopt ends the timed lock, while an empty producer keeps the current time. A
// field without a line here would have its change silently ignored.
DevicePolicy copyDevicePolicyWith(const DevicePolicy &policy, const DevicePolicyChanges &c)
{
    DevicePolicy p = policy;
    applyChange(p.dailyLimitMin, c.dailyLimitMin);
    applyChange(p.bonusMin, c.bonusMin);
    applyChange(p.bonusDate, c.bonusDate);
    applyChange(p.lockedNow, c.lockedNow);
    applyChange(p.lockedUntil, c.lockedUntil);
    applyChange(p.unlockUntil, c.unlockUntil);
    applyChange(p.apps, c.apps);
    applyChange(p.web, c.web);
    applyChange(p.appLimits, c.appLimits);
    applyChange(p.appWindows, c.appWindows);
    applyChange(p.schedules, c.schedules);
    applyChange(p.screenshots, c.screenshots);
    applyChange(p.weeklyLimitsMin, c.weeklyLimitsMin);
    applyChange(p.pcPassword, c.pcPassword);
    applyChange(p.language, c.language);
    applyChange(p.locationEnabled, c.locationEnabled);
    applyChange(p.notifyPowerOn, c.notifyPowerOn);
    applyChange(p.notifyPowerOff, c.notifyPowerOff);
    applyChange(p.ios, c.ios);
    applyChange(p.pauseEnd, c.pauseEnd);
    applyChange(p.quickBlock, c.quickBlock);
    applyChange(p.internetOkUntil, c.internetOkUntil);
    applyChange(p.gamesOkUntil, c.gamesOkUntil);
    applyChange(p.install, c.install);
    return p;
}
