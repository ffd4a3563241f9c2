#include "app/devices/age_preset.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/screen_texts.h"

namespace {

ScheduleRule rule(const QString &id, const QString &labelKey, const char *start, const char *end,
                  std::set<int> days, ScheduleAction action)
{
    ScheduleRule r;
    r.id = id;
    r.label = lookupSharedText(labelKey);
    r.days = std::move(days);
    r.start = parseTimeOfDay(QString::fromLatin1(start));
    r.end = parseTimeOfDay(QString::fromLatin1(end));
    r.action = action;
    r.enabled = true;
    return r;
}

const QString kBedtime = QStringLiteral("preset.bedtime");
const QString kHomework = QStringLiteral("preset.homework");
const std::set<int> kEveryDay{1, 2, 3, 4, 5, 6, 7};
const std::set<int> kSundayToThursday{7, 1, 2, 3, 4};
const std::set<int> kSchoolDays{1, 2, 3, 4, 5};

} // namespace

DevicePolicy presetPolicyForAge(int age)
{
    DevicePolicy p;
    p.bonusMin = 0;
    p.lockedNow = false;
    p.apps.enabled = true;
    p.web.enabled = true;
    p.web.forceSafeSearch = true;
    p.web.blockOtherBrowsers = true;
    p.screenshots = ScreenshotSettings{false, 300, 7};
    p.locationEnabled = true;
    p.notifyPowerOn = false;
    p.notifyPowerOff = false;
    p.install.block = false;

    if (age > 13) {
        p.dailyLimitMin = 180;
        p.web.level = WebFilterLevel::light;
        p.apps.enabled = false;
        p.schedules = {rule(QStringLiteral("bed"), kBedtime, "23:00", "06:00", kSundayToThursday, ScheduleAction::lock)};
    } else if (age > 10) {
        p.dailyLimitMin = 120;
        p.weeklyLimitsMin = {{6, 180}, {7, 180}};
        p.web.level = WebFilterLevel::moderate;
        p.schedules = {rule(QStringLiteral("bed"), kBedtime, "22:00", "06:30", kSundayToThursday, ScheduleAction::lock),
                       rule(QStringLiteral("homework"), kHomework, "19:30", "21:00", kSchoolDays, ScheduleAction::noGames)};
    } else if (age > 6) {
        p.dailyLimitMin = 90;
        p.weeklyLimitsMin = {{6, 150}, {7, 150}};
        p.web.level = WebFilterLevel::strict;
        p.schedules = {rule(QStringLiteral("bed"), kBedtime, "21:00", "06:30", kSundayToThursday, ScheduleAction::lock),
                       rule(QStringLiteral("bed_weekend"), kBedtime, "22:00", "07:30", {5, 6}, ScheduleAction::lock),
                       rule(QStringLiteral("homework"), kHomework, "19:00", "20:30", kSchoolDays, ScheduleAction::noGames)};
    } else {
        p.dailyLimitMin = 60;
        p.weeklyLimitsMin = {{6, 90}, {7, 90}};
        p.web.level = WebFilterLevel::strict;
        p.schedules = {rule(QStringLiteral("bed"), kBedtime, "20:00", "07:00", kEveryDay, ScheduleAction::lock)};
    }
    return p;
}

