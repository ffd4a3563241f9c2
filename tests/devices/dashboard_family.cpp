/*
 * Builds device records as JSON, in the shape the family load reads, and puts them into a store.
 * Each builder joins fixed values with times taken from the clock at the call, so a record ages if
 * it is kept. The records share one policy builder and the family id "fam-nguyen", which fill also
 * sets as the store's own family. In the full records, minutes used and minutes left add up to the
 * day's allowance, so a change to one number needs a change to the others.
 */
#include "tests/devices/dashboard_family.h"

#include "app/service/family_store.h"
#include "app/service/child_device.h"
#include "app/service/device_status.h"

#include <QDateTime>
#include <QJsonArray>

namespace dashboardfamily {
namespace {

// An ISO time this many seconds before now.
QString ago(qint64 seconds)
{
    // Counted in UTC so that the text carries its zone and reads the same on a machine in any time
    // zone.
    const QDateTime then = QDateTime::currentDateTimeUtc().addSecs(-seconds);
    return then.toString(Qt::ISODate);
}

QJsonObject app(const QString &id, const QString &name, const QString &process)
{
    // Goes through the app's own ProcessEntry, so the entry's members follow that type and are not
    // spelled out again here.
    return ProcessEntry{id, name, process}.toJson();
}

// Only the daily limit varies; a builder that needs more changes the returned object. The bedtime
// runs from 21:30 to 06:30, so it crosses midnight.
QJsonObject policy(int dailyLimitMin)
{
    return {
        {"dailyLimitMin", dailyLimitMin},
        {"weeklyLimitsMin", QJsonObject{{"6", 180}, {"7", 180}}},
        {"lockedNow", false},
        {"apps", QJsonObject{{"enabled", true}, {"blockedApps", QJsonArray{"roblox"}}, {"customApps", QJsonArray{}}}},
        {"web", QJsonObject{{"enabled", true}, {"level", "moderate"}}},
        {"appLimits", QJsonObject{{"youtube", 60}}},
        {"schedules", QJsonArray{QJsonObject{{"id", "bedtime"}, {"label", "Bedtime"}, {"days", QJsonArray{1, 2, 3, 4, 5, 6, 7}},
                                             {"start", "21:30"}, {"end", "06:30"}, {"action", "lock"}, {"enabled", true}}}},
        {"screenshots", QJsonObject{{"enabled", true}, {"intervalSec", 600}, {"retentionDays", 7}}},
        {"notify", QJsonObject{{"powerOn", true}, {"powerOff", false}}},
    };
}

} // namespace

// A healthy device, seen 40 s ago and connected. Its 45 minutes used and 75 left make up the limit
// of 120.
QJsonObject computer(const QString &id)
{
    return {
        {"id", id},
        {"name", "Minh's PC"},
        {"childName", "Minh"},
        {"platform", "windows"},
        {"familyId", "fam-nguyen"},
        {"policy", policy(120)},
        {"status", QJsonObject{{"lastSeen", ago(40)}, {"connected", true}, {"locked", false}, {"remainingMin", 75},
                               {"todayMin", 45}, {"agentVersion", "3.8.2"}, {"appVersion", "3.8.2"},
                               {"todayTopApps", QJsonObject{{"minecraft", 30}, {"chrome.exe", 15}, {"WINWORD.EXE", 6}}},
                               {"runningApps", QJsonArray{app("minecraft.exe", "Minecraft", "Minecraft.exe"),
                                                          app("chrome", "Google Chrome", "chrome.exe")}},
                               {"features", QJsonArray{"quickBlock", "call", "chat", "remote", "files", "screenshots", "camera"}}}},
    };
}

QJsonObject phone(const QString &id)
{
    // The bonus raises the allowance: 90 + 30 = 120, which is the 80 minutes used plus the 40
    // left.
    QJsonObject p = policy(90);
    p.insert("bonusMin", 30);
    // Dated today by the local calendar, unlike the UTC times elsewhere in the record, so it has
    // to be made on the day it is used.
    p.insert("bonusDate", QDate::currentDate().toString(Qt::ISODate));
    return {
        {"id", id},
        {"name", "Lan's phone"},
        {"childName", "Lan"},
        {"platform", "android"},
        {"familyId", "fam-nguyen"},
        {"policy", p},
        {"status", QJsonObject{{"lastSeen", ago(90)}, {"connected", true}, {"locked", false}, {"remainingMin", 40},
                               {"todayMin", 80}, {"agentVersion", "2.14.0"},
                               {"todayTopApps", QJsonObject{{"YouTube", 50}, {"Zalo", 20}, {"Camera", 0}}},
                               {"runningApps", QJsonArray{app("com.google.android.youtube", "YouTube", "com.google.android.youtube")}},
                               {"features", QJsonArray{"quickBlock", "call", "ring", "remote", "shots"}},
                               {"perms", QJsonObject{{"location", true}, {"usage", true}, {"camera", true}}}}},
    };
}

QJsonObject deviceWithIssues(const QString &id)
{
    QJsonObject p = policy(60);
    // Replaces the false that policy set; insert overwrites a key that is already there.
    p.insert("lockedNow", true);
    // Out of contact for three hours and locked, with the whole limit of 60 used, a pause that
    // ends in half an hour, and both warnings and refused permissions to show.
    return {
        {"id", id},
        {"name", "Bao's tablet"},
        {"childName", "Bao"},
        {"platform", "android"},
        {"familyId", "fam-nguyen"},
        {"policy", p},
        {"status", QJsonObject{{"lastSeen", ago(3 * 3600)}, {"connected", false}, {"locked", true},
                               {"remainingMin", 0}, {"todayMin", 60}, {"agentVersion", "2.9.0"},
                               {"pausedUntil", QDateTime::currentDateTimeUtc().addSecs(1800).toString(Qt::ISODate)},
                               {"warnings", QJsonArray{"adminOff", "childIsAdmin", "vpnOff", "accessibilityOff"}},
                               {"perms", QJsonObject{{"admin", false}, {"mic", false}, {"accessibility", false}}},
                               {"runningApps", QJsonArray{app("com.roblox.client", "Roblox", "com.roblox.client")}},
                               {"features", QJsonArray{"ring", "call"}}}},
    };
}

// Last seen 25 minutes ago and not connected. The limit of 90 is 55 used plus 35 left, and
// iosProtect has one step still open, passcodeDone.
QJsonObject iphone(const QString &id)
{
    return {
        {"id", id},
        {"name", "An's iPhone"},
        {"childName", "An"},
        {"platform", "ios"},
        {"familyId", "fam-nguyen"},
        {"policy", policy(90)},
        {"status", QJsonObject{{"lastSeen", ago(25 * 60)}, {"connected", false}, {"locked", false}, {"remainingMin", 35},
                               {"todayMin", 55}, {"appVersion", "1.4.0"},
                               {"iosProtect", QJsonObject{{"screenTime", true}, {"auth", "adult"}, {"removalBlocked", true},
                                                          {"passcodeDone", false}}},
                               {"todayTopApps", QJsonObject{{"TikTok", 30}, {"Safari", 25}}},
                               {"features", QJsonArray{"ring", "call"}}}},
    };
}

QJsonObject macbook()
{
    // A copy of the computer with two members overwritten; its policy, status and child are the
    // same, so a change to computer shows here as well.
    QJsonObject mac = computer(QStringLiteral("dev-mac"));
    mac.insert("name", "Minh's MacBook");
    mac.insert("platform", "macos");
    return mac;
}

QJsonObject samsungTv()
{
    // Deliberately sparse: a policy of two members and a status without connected, features or
    // running apps, so a reader has to cope with their absence.
    return {
        {"id", "dev-tv"},
        {"name", "Living room TV"},
        {"childName", "Lan"},
        {"platform", "samsungTv"},
        {"familyId", "fam-nguyen"},
        {"policy", QJsonObject{{"dailyLimitMin", 60}, {"lockedNow", false}}},
        {"status", QJsonObject{{"lastSeen", ago(120)}, {"locked", false}, {"power", "on"}, {"todayMin", 25},
                               {"remainingMin", 35}, {"model", "QN55Q60C"}}},
    };
}

QList<QJsonObject> family(int size)
{
    QList<QJsonObject> devices;
    for (int i = 0; i < size; ++i) {
        // Padded to three digits, so ids sort in number order up to 999.
        const QString id = QStringLiteral("dev-%1").arg(i, 3, 10, QLatin1Char('0'));
        // Takes the three kinds in turn. For i = 4 the remainder is 1, which gives a phone with id
        // "dev-004", named "Lan's phone 4", for "Child 2". A size of 0 gives an empty list.
        QJsonObject d = i % 3 == 0 ? computer(id) : i % 3 == 1 ? phone(id) : deviceWithIssues(id);
        d.insert("name", d.value("name").toString() + QStringLiteral(" %1").arg(i));
        // Whole-number division gives neighbours the same child: 4 and 5 both belong to "Child 2",
        // so a family has children with two devices.
        d.insert("childName", QStringLiteral("Child %1").arg(i / 2));
        devices.append(d);
    }
    return devices;
}

void fill(FamilyStore &store, const QList<QJsonObject> &devices)
{
    // Starts from a copy of the current state, so whatever is not set below stays as it was when
    // the load is applied.
    FamilyState loaded = store.state();
    loaded.devices.clear();
    for (const QJsonObject &d : devices)
        loaded.devices.append(ChildDevice::fromJson(d));
    // Must equal the familyId written in the records.
    loaded.ownFamilyId = QStringLiteral("fam-nguyen");
    store.applyFamilyLoad(loaded, std::nullopt);
}

} // namespace dashboardfamily
