#pragma once

#include "app/service/schedule_action.h"
#include "app/service/time_of_day.h"
#include "app/service/web_filter_level.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <set>

class FlatJsonArray;
class FlatJsonObject;
class FlatJsonValue;

// The parts of a device's rules, each read and written with the same keys.
// Readers throw RecordTypeError for members of the wrong JSON type and
// RecordFormatError for unreadable times of day.

// A weekly time window: the weekdays (1 = Monday ... 7) and a start and end.
struct ScheduleSlot {
    std::set<int> days;
    TimeOfDay start;
    TimeOfDay end;

    static ScheduleSlot fromJson(const QJsonObject &json);
    static ScheduleSlot fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const ScheduleSlot &) const = default;
};

// A named schedule that locks the device or blocks internet or games.
struct ScheduleRule {
    QString id;
    QString label;
    std::set<int> days;
    TimeOfDay start;
    TimeOfDay end;
    ScheduleAction action = ScheduleAction::lock;
    bool enabled = true;

    static ScheduleRule fromJson(const QJsonObject &json);
    static ScheduleRule fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const ScheduleRule &) const = default;
};
using Schedule = ScheduleRule;

// An app the parent added to the catalogue of a device.
struct CustomApp {
    QString id;
    QString name;
    bool isGame = true;
    bool isUnfilteredBrowser = false;
    QStringList windowsProcesses;
    QStringList androidPackages;
    QStringList macApps;
    QStringList domains;

    static CustomApp fromJson(const QJsonObject &json);
    static CustomApp fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const CustomApp &) const = default;
};
using AppCatalogueEntry = CustomApp;

struct AppRules {
    bool enabled = false;
    std::set<QString> blockedApps;
    QList<CustomApp> customApps;

    static AppRules fromJson(const QJsonObject &json);
    static AppRules fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const AppRules &) const = default;
};

struct WebFilterSettings {
    bool enabled = false;
    WebFilterLevel level = WebFilterLevel::moderate;
    std::set<QString> customCategories;
    QStringList blockList;
    QStringList allowList;
    bool forceSafeSearch = true;
    bool blockOtherBrowsers = true;
    QMap<QString, int> siteLimits;
    QMap<QString, QList<ScheduleSlot>> siteWindows;
    bool allowOnly = false;
    bool youtubeStrict = false;
    bool blockShorts = false;
    bool blockFbVideo = false;
    bool blockZaloMedia = false;
    QStringList youtubeChannels;
    bool youtubeChannelsAllowOnly = false;

    static WebFilterSettings fromJson(const QJsonObject &json);
    static WebFilterSettings fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const WebFilterSettings &) const = default;
};

struct ScreenshotSettings {
    bool enabled = false;
    int intervalSec = 300;
    int retentionDays = 7; // 1 to 7

    static ScreenshotSettings fromJson(const QJsonObject &json);
    static ScreenshotSettings fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const ScreenshotSettings &) const = default;
};

// The record of the password that guards the child's computer settings;
// kept and sent back unchanged.
struct PcPassword {
    QString salt;
    QString hash;
    int iterations = 60000;

    static PcPassword fromJson(const QJsonObject &json);
    static PcPassword fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const PcPassword &) const = default;
};

// The manual quick block; `until` none means until lifted.
struct QuickBlock {
    bool noInternet = false;
    bool noGames = false;
    std::optional<QDateTime> until;

    // None unless at least one of the two flags is true.
    static std::optional<QuickBlock> fromJson(const QJsonObject &json);
    static std::optional<QuickBlock> fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const QuickBlock &) const = default;
};

struct InstallRules {
    bool block = false;
    std::optional<QDateTime> since;
    std::optional<QDateTime> allowFrom;
    std::optional<QDateTime> allowUntil;
    std::set<QString> allowApps;

    static InstallRules fromJson(const QJsonObject &json);
    static InstallRules fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const InstallRules &) const = default;
};

// Every rule the parent sets for one child device. Read from a device's
// "policy" object and written back whole.
struct DevicePolicy {
    std::optional<int> dailyLimitMin;
    int bonusMin = 0;
    std::optional<QString> bonusDate;
    bool lockedNow = false;
    std::optional<QDateTime> lockedUntil;
    std::optional<QDateTime> unlockUntil;
    AppRules apps;
    WebFilterSettings web;
    QMap<QString, int> appLimits;
    QMap<QString, QList<ScheduleSlot>> appWindows;
    QList<ScheduleRule> schedules;
    ScreenshotSettings screenshots;
    QMap<int, int> weeklyLimitsMin;
    std::optional<PcPassword> pcPassword;
    std::optional<QString> language;
    bool locationEnabled = true;
    bool notifyPowerOn = false;
    bool notifyPowerOff = false;
    std::optional<QJsonObject> ios;
    std::optional<QDateTime> pauseEnd;
    std::optional<QuickBlock> quickBlock;
    std::optional<QDateTime> internetOkUntil;
    std::optional<QDateTime> gamesOkUntil;
    InstallRules install;

    static DevicePolicy fromJson(const QJsonObject &json);
    static DevicePolicy fromJson(const FlatJsonObject &json);
    QJsonObject toJson() const;
    bool operator==(const DevicePolicy &) const = default;
};

// Changes for copyDevicePolicyWith: a field left unset keeps its value.
// Fields that may be none are given as a producer of the new value, so that
// "set to none" differs from "no change".
struct DevicePolicyChanges {
    template <typename T>
    using Producer = std::function<std::optional<T>()>;

    Producer<int> dailyLimitMin{};
    std::optional<int> bonusMin{};
    Producer<QString> bonusDate{};
    std::optional<bool> lockedNow{};
    Producer<QDateTime> lockedUntil{};
    Producer<QDateTime> unlockUntil{};
    std::optional<AppRules> apps{};
    std::optional<WebFilterSettings> web{};
    std::optional<QMap<QString, int>> appLimits{};
    std::optional<QMap<QString, QList<ScheduleSlot>>> appWindows{};
    std::optional<QList<ScheduleRule>> schedules{};
    std::optional<ScreenshotSettings> screenshots{};
    std::optional<QMap<int, int>> weeklyLimitsMin{};
    Producer<PcPassword> pcPassword{};
    Producer<QString> language{};
    std::optional<bool> locationEnabled{};
    std::optional<bool> notifyPowerOn{};
    std::optional<bool> notifyPowerOff{};
    Producer<QJsonObject> ios{};
    Producer<QDateTime> pauseEnd{};
    Producer<QuickBlock> quickBlock{};
    Producer<QDateTime> internetOkUntil{};
    Producer<QDateTime> gamesOkUntil{};
    std::optional<InstallRules> install{};
};

// Time windows per app or site: a value that is not an object gives an empty
// map; in each member holding a list, every object item is read as a slot
// and one that fails is skipped; a member without any slot is left out.
QMap<QString, QList<ScheduleSlot>> parseTimeWindows(const QJsonValue &value);
QMap<QString, QList<ScheduleSlot>> parseTimeWindows(const FlatJsonValue &value);
QJsonObject timeWindowsToJson(const QMap<QString, QList<ScheduleSlot>> &windows);

// A missing or non-object value gives the default policy.
DevicePolicy parseDevicePolicy(const QJsonValue &json);
DevicePolicy parseDevicePolicy(const FlatJsonValue &json);
QJsonObject devicePolicyToJson(const DevicePolicy &policy);
DevicePolicy copyDevicePolicyWith(const DevicePolicy &policy, const DevicePolicyChanges &changes);

QJsonObject appRulesToJson(const AppRules &rules);
QJsonObject customAppToJson(const CustomApp &app);
QJsonObject webFilterToJson(const WebFilterSettings &web);
QJsonObject scheduleSlotToJson(const ScheduleSlot &slot);
QJsonObject scheduleRuleToJson(const ScheduleRule &rule);
QJsonObject screenshotSettingsToJson(const ScreenshotSettings &settings);
QJsonObject pcPasswordToJson(const PcPassword &password);
QJsonObject quickBlockToJson(const QuickBlock &block);
QJsonObject installRulesToJson(const InstallRules &rules);
