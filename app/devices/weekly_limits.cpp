/*
 * Turns a device policy into an editable draft and back, and words limits for display. fromPolicy
 * loads the draft, applyDaySet edits its weekday overrides, and toPolicy writes the result over a
 * copy of the policy it is given. The minute helpers keep values within one day.
 */
#include "app/devices/weekly_limits.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/device_policy.h"
#include "app/kit/formatting.h"
#include "app/devices/device_presence.h"

#include <QDateTime>

int clampLimitMinutes(int minutes)
{
    return std::clamp(minutes, 0, kLimitMinutesMax);
}

int stepLimitMinutes(int minutes, int steps)
{
    // Clamping first makes a step count from a valid value: 1500 with one step down becomes 1440,
    // then 1425, not 1485 cut back to 1440.
    return clampLimitMinutes(clampLimitMinutes(minutes) + steps * kLimitMinutesStep);
}

QString limitMinutesText(int minutes)
{
    if (minutes < kLimitMinutesMax)
        return formatShortDuration(qMax(0, minutes));
    QString text = currentCatalogue().rulesAllDay();
    // Indexing the first letter needs a text that is not empty.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

const QList<int> &limitMinutesPresets()
{
    static const QList<int> presets{30, 60, 90, 120, 180, 240, 1440};
    return presets;
}

WeeklyLimitDraft WeeklyLimitDraft::fromPolicy(const DevicePolicy &policy)
{
    WeeklyLimitDraft draft;
    draft.limitOn = policy.dailyLimitMin.has_value();
    draft.defaultMinutes = policy.dailyLimitMin.value_or(120);
    draft.overrides = policy.weeklyLimitsMin;
    return draft;
}

int WeeklyLimitDraft::initialMinutesFor(const std::set<int> &days) const
{
    if (days.empty())
        return defaultMinutes;
    return overrides.value(*days.begin(), defaultMinutes);
}

void WeeklyLimitDraft::applyDaySet(const std::set<int> &days, std::optional<int> minutes)
{
    for (int day : days) {
        // A day without an override follows the default, also when the default changes later.
        if (!minutes || *minutes == defaultMinutes)
            overrides.remove(day);
        else
            overrides.insert(day, *minutes);
    }
}

DevicePolicy WeeklyLimitDraft::toPolicy(const DevicePolicy &current) const
{
    DevicePolicy next = current;
    // With the limit off both fields are cleared; the other fields of the current policy stay as
    // they are.
    next.weeklyLimitsMin = limitOn ? overrides : QMap<int, int>{};
    next.dailyLimitMin = limitOn ? std::optional<int>(defaultMinutes) : std::nullopt;
    return next;
}

QString screenTimeSummary(const DevicePolicy &policy, const QDateTime &now)
{
    const S &s = currentCatalogue();
    if (!policy.dailyLimitMin && policy.weeklyLimitsMin.isEmpty())
        return s.rulesNoLimit();
    // Overrides can exist without a daily limit, so this part may be the no-limit text.
    const QString daily = policy.dailyLimitMin ? formatShortDuration(*policy.dailyLimitMin) : s.rulesNoLimitInline();
    if (policy.weeklyLimitsMin.isEmpty())
        return s.rulesLimitPerDay(daily);
    const auto today = todayLimitMinutes(policy, now);
    return s.rulesTodayWeekdays(today ? formatShortDuration(*today) : s.rulesNoLimitInline(), daily);
}
