#pragma once

#include <QMap>
#include <QString>

#include <optional>
#include <set>

class QDateTime;
struct DevicePolicy;

// The screen-time line of a rule tile: no limit, the daily limit, or
// today's limit with the usual one.
QString screenTimeSummary(const DevicePolicy &policy, const QDateTime &now);

// Limit minutes run from 0 to 1440 (a whole day) in steps of 15.
inline constexpr int kLimitMinutesMax = 1440;
inline constexpr int kLimitMinutesStep = 15;
int clampLimitMinutes(int minutes);
int stepLimitMinutes(int minutes, int steps); // from the clamped value, clamped again
// 1440 and above: the whole-day text with its first letter in upper case.
QString limitMinutesText(int minutes);
// Presets offered under the value.
const QList<int> &limitMinutesPresets();

// What the weekly limit editor shows and saves.
struct WeeklyLimitDraft {
    bool limitOn = false;
    int defaultMinutes = 120;
    QMap<int, int> overrides; // weekday 1 = Monday .. 7 -> minutes

    static WeeklyLimitDraft fromPolicy(const DevicePolicy &policy);
    // The sheet's starting minutes: the smallest day's override, else the default.
    int initialMinutesFor(const std::set<int> &days) const;
    // A day set to none or to the default loses its override.
    void applyDaySet(const std::set<int> &days, std::optional<int> minutes);
    DevicePolicy toPolicy(const DevicePolicy &current) const;
    bool operator==(const WeeklyLimitDraft &) const = default;
};
