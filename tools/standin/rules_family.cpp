/*
 * Adds what the rules pages need beyond the basic family: an iPhone with rules per app group, and
 * a homework schedule on the PC. Both steps first look at what the family already has, so a device
 * or schedule that the parent changed is not overwritten by a later start.
 */
#include "tools/standin/rules_family.h"

#include "tests/support/family/child_device_player.h"
#include "tests/support/family/family_service_double.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Counted back from the moment of the call, in UTC with milliseconds, so the iPhone seems to have
// reported 90 seconds before the seed was made.
QString isoAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
}

// The policy and the status share the group ids: the rules sit under "grp-games" and "grp-social"
// in the policy, while their names come from iosGroups in the status. A group added on one side
// needs its entry on the other.
QJsonObject lansIphone()
{
    const QJsonObject groups{{"grp-games", QJsonObject{{"locked", true}}},
                             {"grp-social", QJsonObject{{"limitMin", 45},
                                                        {"windows", QJsonArray{QJsonObject{{"days", QJsonArray{1, 2, 3, 4, 5}},
                                                                                           {"start", "19:00"},
                                                                                           {"end", "20:30"}}}}}}};
    QJsonObject policy{{"dailyLimitMin", 120}, {"lockedNow", false}, {"bonusMin", 0},
                       {"apps", QJsonObject{{"enabled", false}, {"blockedApps", QJsonArray{}}, {"customApps", QJsonArray{}}}},
                       {"appLimits", QJsonObject{}}, {"schedules", QJsonArray{}},
                       {"ios", QJsonObject{{"groups", groups}, {"denyInstall", true}}}};
    return {
        {"id", "dev-iphone-lan"},
        {"name", "Lan's iPhone"},
        {"childName", "Lan"},
        {"platform", "ios"},
        {"policy", policy},
        {"status", QJsonObject{{"lastSeen", isoAgo(90)}, {"locked", false}, {"todayMin", 35}, {"appVersion", "1.0.30"},
                               {"iosGroups", QJsonArray{QJsonObject{{"id", "grp-games"}, {"name", "Games"}},
                                                        QJsonObject{{"id", "grp-social"}, {"name", "Social"}}}},
                               {"iosDiag", QJsonObject{{"usage", QJsonObject{{"allApps", 30}}}}},
                               {"deviceModel", "iPhone 13"}, {"osVersion", "iOS 17.5"}, {"formFactor", "phone"}}},
    };
}

// Minh's homework: no Internet on school evenings.
void addHomeworkSchedule(FamilyServiceDouble &service)
{
    QJsonObject pc = service.state().device(QStringLiteral("dev-pc-minh"));
    if (pc.isEmpty())
        return;
    QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
    QJsonArray schedules = policy.value(QLatin1String("schedules")).toArray();
    for (const QJsonValue &s : std::as_const(schedules)) {
        // Any schedule that cuts the Internet counts, even a disabled or renamed one, so a parent
        // who edits the homework rule does not get a second copy.
        if (s.toObject().value(QLatin1String("action")).toString() == QLatin1String("noInternet"))
            return;
    }
    schedules.append(QJsonObject{{"id", "s-homework"}, {"label", "Homework"}, {"days", QJsonArray{1, 2, 3, 4, 5}},
                                 {"start", "19:00"}, {"end", "20:30"}, {"action", "noInternet"}, {"enabled", true}});
    // The schedules and the policy are copies, so each is put back before the device is stored.
    policy.insert(QStringLiteral("schedules"), schedules);
    pc.insert(QStringLiteral("policy"), policy);
    service.state().setDevice(pc);
}

} // namespace

void playRulesFamily(FamilyServiceDouble &service, ChildDevicePlayer &devices)
{
    devices.setPushPolicies(true);
    // FamilyChats writes this same id into the groups when the family has no tablet, so it has to
    // stay in step with that code.
    if (service.state().device(QStringLiteral("dev-iphone-lan")).isEmpty())
        service.state().setDevice(lansIphone());
    addHomeworkSchedule(service);
}
