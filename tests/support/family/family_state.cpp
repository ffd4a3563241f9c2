/*
 * Builds the seeded family and edits it as plain JSON, since the double serves the family and
 * members objects as they stand. The device helpers return fresh objects, which seeded() assembles
 * and ties to the pending request by device id. device() hands out a copy, so a change takes
 * effect only once setDevice() writes it back. toJson() and fromJson() share the same five keys,
 * so a saved state can be loaded again.
 */
#include "tests/support/family/family_state.h"

#include <QDateTime>

namespace {

// Gives UTC in whole seconds: 40 at 12:00:00Z yields 11:59:20Z. The time is fixed when the state
// is built, so a "lastSeen" grows older as the test runs.
QString isoAgo(qint64 seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate);
}

QJsonObject app(const QString &id, const QString &name, const QString &process)
{
    return {{"id", id}, {"name", name}, {"process", process}};
}

// The devices differ only in their daily limit at first. The bedtime runs over midnight, its end
// (06:30) being earlier than its start (21:30), and applies on all seven days.
QJsonObject policy(int dailyLimitMin)
{
    return {
        {"dailyLimitMin", dailyLimitMin},
        {"bonusMin", 0},
        {"bonusDate", QJsonValue::Null},
        {"lockedNow", false},
        {"apps", QJsonObject{{"enabled", true}, {"blockedApps", QJsonArray{}}, {"customApps", QJsonArray{}}}},
        {"web", QJsonObject{{"enabled", true}, {"level", "moderate"}, {"customCategories", QJsonArray{}},
                            {"blockList", QJsonArray{}}, {"allowList", QJsonArray{}}, {"forceSafeSearch", true},
                            {"blockOtherBrowsers", true}}},
        {"appLimits", QJsonObject{}},
        {"schedules", QJsonArray{QJsonObject{{"id", "bedtime"}, {"label", "Bedtime"}, {"days", QJsonArray{1, 2, 3, 4, 5, 6, 7}},
                                             {"start", "21:30"}, {"end", "06:30"}, {"action", "lock"}, {"enabled", true}}}},
        {"screenshots", QJsonObject{{"enabled", false}, {"intervalSec", 300}, {"retentionDays", 7}}},
    };
}

// The numbers agree with one another and should be changed together: 30 + 15 minutes in
// "todayTopApps" make "todayMin" 45, and the limit of 120 less 45 leaves "remainingMin" 75. The
// usage keys are mixed on purpose of neither form: "minecraft" is an app id, "chrome.exe" a
// process name.
QJsonObject windowsPc()
{
    const QJsonArray installed{app("chrome", "Google Chrome", "chrome.exe"), app("minecraft", "Minecraft", "Minecraft.exe"),
                               app("word", "Microsoft Word", "WINWORD.EXE")};
    return {
        {"id", "dev-pc-minh"},
        {"name", "Minh's PC"},
        {"childName", "Minh"},
        {"platform", "windows"},
        {"policy", policy(120)},
        {"status", QJsonObject{{"lastSeen", isoAgo(40)}, {"locked", false}, {"remainingMin", 75}, {"todayMin", 45},
                               {"agentVersion", "3.8.2"}, {"appVersion", "3.8.2"},
                               {"todayTopApps", QJsonObject{{"minecraft", 30}, {"chrome.exe", 15}}},
                               {"runningApps", QJsonArray{app("minecraft", "Minecraft", "Minecraft.exe")}},
                               {"installedApps", installed}, {"installedSig", "sig-pc-1"}, {"inUse", true},
                               {"connected", true}, {"features", QJsonArray{"quickBlock", "call", "rc", "files"}},
                               {"deviceModel", "Desktop PC"}, {"osVersion", "Windows 11 23H2"}, {"formFactor", "desktop"}}},
        {"location", QJsonObject{{"lat", 10.7769}, {"lon", 106.7009}, {"acc", 35}, {"src", "wifi"}, {"at", isoAgo(600)}}},
    };
}

// Here 50 + 20 minutes make 70, and the limit of 90 less 70 leaves 20. The usage keys "youtube"
// and "zalo" are short names that equal no id in "installedApps". Unlike the PC, this device
// reports "warnings" and "perms", with accessibility off, and a battery level in its location.
QJsonObject androidPhone()
{
    return {
        {"id", "dev-phone-lan"},
        {"name", "Lan's phone"},
        {"childName", "Lan"},
        {"platform", "android"},
        {"policy", policy(90)},
        {"status", QJsonObject{{"lastSeen", isoAgo(300)}, {"locked", false}, {"remainingMin", 20}, {"todayMin", 70},
                               {"agentVersion", "2.14.0"}, {"appVersion", "2.14.0"},
                               {"todayTopApps", QJsonObject{{"youtube", 50}, {"zalo", 20}}},
                               {"runningApps", QJsonArray{}}, {"installedSig", "sig-phone-1"},
                               {"installedApps", QJsonArray{app("com.google.android.youtube", "YouTube", "com.google.android.youtube"),
                                                            app("com.zing.zalo", "Zalo", "com.zing.zalo")}},
                               {"warnings", QJsonArray{"batteryOptimization"}}, {"connected", true},
                               {"perms", QJsonObject{{"location", true}, {"usage", true}, {"accessibility", false}}},
                               {"deviceModel", "Samsung Galaxy A54"}, {"osVersion", "Android 14"}, {"formFactor", "phone"}}},
        {"location", QJsonObject{{"lat", 10.7626}, {"lon", 106.6602}, {"acc", 12}, {"src", "gps"}, {"at", isoAgo(120)},
                                 {"battery", 64}, {"charging", false}}},
    };
}

// The sparse case: last seen two hours ago, switched off, with no "location", "remainingMin",
// "connected" or "installedApps". Code that reads a device has to cope with those keys being
// absent.
QJsonObject livingRoomTv()
{
    return {
        {"id", "dev-tv-living"},
        {"name", "Living room TV"},
        {"childName", "Minh"},
        {"platform", "samsungTv"},
        {"policy", policy(60)},
        {"status", QJsonObject{{"lastSeen", isoAgo(7200)}, {"locked", false}, {"power", "off"}, {"todayMin", 0},
                               {"runningApps", QJsonArray{}}, {"model", "QN55Q60C"}, {"formFactor", "tv"}}},
    };
}

} // namespace

ServiceFamilyState ServiceFamilyState::seeded()
{
    // "invitations" and "groups" are not set here and keep their defaults. The request's
    // "device_id" must name one of the devices above it; it asks for 30 minutes on the phone,
    // which has 20 left.
    ServiceFamilyState state;
    state.family = {
        {"role", "owner"},
        {"perms", QJsonValue::Null},
        {"familyId", "fam-nguyen"},
        {"shared", QJsonArray{}},
        {"smartThings", QJsonObject{{"available", true}, {"linked", true}, {"lost", false}}},
        {"devices", QJsonArray{windowsPc(), androidPhone(), livingRoomTv()}},
        {"pendingRequests",
         QJsonArray{QJsonObject{{"kind", "time"}, {"id", "req-1"}, {"device_id", "dev-phone-lan"}, {"minutes", 30},
                                {"message", "Can I have 30 more minutes to finish my homework video?"},
                                {"created_at", isoAgo(180)}}}},
    };
    // Null stands for no PIN record; fromJson() restores the same value when the key is absent.
    state.pin = QJsonValue::Null;
    state.members = {
        {"members", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}, {"role", "owner"}}}},
        {"pending", QJsonArray{}},
        {"shared", QJsonArray{}},
    };
    return state;
}

// Returns the first match, or an empty object when no device has the id.
QJsonObject ServiceFamilyState::device(const QString &id) const
{
    for (const QJsonValue &d : devices()) {
        if (d.toObject().value(QLatin1String("id")).toString() == id)
            return d.toObject();
    }
    return {};
}

// Replaces the whole object without merging, so keys left out of the new one are lost. Setting
// "dev-phone-lan" in the seeded state keeps it at index 1, while an unknown id is appended at
// index 3.
void ServiceFamilyState::setDevice(const QJsonObject &device)
{
    QJsonArray list = devices();
    const QString id = device.value(QLatin1String("id")).toString();
    bool replaced = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QLatin1String("id")).toString() == id) {
            list.replace(i, device);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        list.append(device);
    // The list is a local copy, so nothing changes in the family until it is put back.
    family.insert(QLatin1String("devices"), list);
}

// Returns whether anything was removed; an unknown id leaves the devices as they were. Entries in
// "pendingRequests" that name the device stay.
bool ServiceFamilyState::removeDevice(const QString &id)
{
    QJsonArray kept;
    const QJsonArray list = devices();
    for (const QJsonValue &d : list) {
        if (d.toObject().value(QLatin1String("id")).toString() != id)
            kept.append(d);
    }
    family.insert(QLatin1String("devices"), kept);
    return kept.size() != list.size();
}

QJsonObject ServiceFamilyState::toJson() const
{
    return {{"family", family}, {"invitations", invitations}, {"members", members}, {"pin", pin}, {"groups", groups}};
}

bool ServiceFamilyState::fromJson(const QJsonObject &json)
{
    // Checked before the first assignment, so a refused object leaves the state untouched. Only
    // "family" is required: the other parts become empty when missing, replacing what was there.
    if (!json.value(QLatin1String("family")).isObject())
        return false;
    family = json.value(QLatin1String("family")).toObject();
    invitations = json.value(QLatin1String("invitations")).toArray();
    members = json.value(QLatin1String("members")).toObject();
    pin = json.value(QLatin1String("pin"));
    groups = json.value(QLatin1String("groups")).toObject();
    // An undefined value cannot be stored in a QJsonObject, so without this the "pin" key would
    // vanish from toJson().
    if (pin.isUndefined())
        pin = QJsonValue::Null;
    return true;
}
