#include "app/service/device_policy.h"

#include "app/service/record_json.h"
#include "app/service/string_int_map.h"

#include <QJsonArray>

#include <algorithm>

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

TimeOfDay timeOfDay(const QJsonObject &o, Key key)
{
    const auto text = optText(o, key);
    return text ? TimeOfDay::parse(*text) : TimeOfDay{};
}

// Weekday numbers 1 to 7 of a list's number items; other items are skipped.
std::set<int> daySet(const QJsonValue &v)
{
    std::set<int> out;
    if (!v.isArray())
        return out;
    const QJsonArray list = v.toArray();
    for (const auto item : list) {
        if (!item.isDouble())
            continue;
        const int day = wholeInt(item.toDouble());
        if (day >= 1 && day <= 7)
            out.insert(out.end(), day); // days usually come sorted: the hint makes that cheap
    }
    return out;
}

} // namespace

ScheduleSlot ScheduleSlot::fromJson(const QJsonObject &json)
{
    return ScheduleSlot{daySet(json.value(L1("days"))), timeOfDay(json, L1("start")), timeOfDay(json, L1("end"))};
}

QJsonObject ScheduleSlot::toJson() const
{
    return QJsonObject{{L1("days"), toArray(days)}, {L1("start"), start.toString()}, {L1("end"), end.toString()}};
}

ScheduleRule ScheduleRule::fromJson(const QJsonObject &json)
{
    ScheduleRule r;
    r.id = textOr(json, L1("id"));
    r.label = textOr(json, L1("label"));
    r.days = daySet(json.value(L1("days")));
    r.start = timeOfDay(json, L1("start"));
    r.end = timeOfDay(json, L1("end"));
    r.action = enumByName(json.value(L1("action")), defaultScheduleAction);
    r.enabled = boolOr(json, L1("enabled"), true);
    return r;
}

QJsonObject ScheduleRule::toJson() const
{
    return QJsonObject{{L1("id"), id},
                       {L1("label"), label},
                       {L1("days"), toArray(days)},
                       {L1("start"), start.toString()},
                       {L1("end"), end.toString()},
                       {L1("action"), enumName(action)},
                       {L1("enabled"), enabled}};
}

CustomApp CustomApp::fromJson(const QJsonObject &json)
{
    CustomApp a;
    a.id = textOr(json, L1("id"));
    a.name = textOr(json, L1("name"));
    a.isGame = boolOr(json, L1("isGame"), true);
    a.isUnfilteredBrowser = boolOr(json, L1("isUnfilteredBrowser"), false);
    a.windowsProcesses = textList(json.value(L1("windowsProcesses")));
    a.androidPackages = textList(json.value(L1("androidPackages")));
    a.macApps = textList(json.value(L1("macApps")));
    a.domains = textList(json.value(L1("domains")));
    return a;
}

QJsonObject CustomApp::toJson() const
{
    return QJsonObject{{L1("id"), id},
                       {L1("name"), name},
                       {L1("isGame"), isGame},
                       {L1("isUnfilteredBrowser"), isUnfilteredBrowser},
                       {L1("windowsProcesses"), toArray(windowsProcesses)},
                       {L1("androidPackages"), toArray(androidPackages)},
                       {L1("macApps"), toArray(macApps)},
                       {L1("domains"), toArray(domains)}};
}

AppRules AppRules::fromJson(const QJsonObject &json)
{
    AppRules r;
    r.enabled = boolOr(json, L1("enabled"), false);
    r.blockedApps = textSet(json.value(L1("blockedApps")));
    const QJsonArray custom = listOrEmpty(json, L1("customApps"));
    r.customApps.reserve(custom.size());
    for (const auto item : custom) {
        if (!item.isObject())
            throwType(L1("customApps"), "a list of objects");
        r.customApps.append(CustomApp::fromJson(item.toObject()));
    }
    return r;
}

QJsonObject AppRules::toJson() const
{
    return QJsonObject{{L1("enabled"), enabled},
                       {L1("blockedApps"), toArray(blockedApps)},
                       {L1("customApps"), toObjectArray(customApps)}};
}

namespace {

// The web filter is read member by member: one of the wrong type takes its
// default, so that a filter written by an older or foreign program still
// opens with everything else it holds.
bool flagOr(const QJsonObject &json, L1 key, bool fallback)
{
    const QJsonValue v = json.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

QMap<QString, int> siteMinutes(const QJsonValue &value)
{
    QMap<QString, int> out;
    const QJsonObject o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (it.value().isDouble() && wholeInt(it.value().toDouble()) >= 0)
            out.insert(it.key(), wholeInt(it.value().toDouble()));
    }
    return out;
}

} // namespace

WebFilterSettings WebFilterSettings::fromJson(const QJsonObject &json)
{
    WebFilterSettings w;
    w.enabled = flagOr(json, L1("enabled"), false);
    w.level = enumByName(json.value(L1("level")), defaultWebFilterLevel);
    w.customCategories = textSet(json.value(L1("customCategories")));
    w.blockList = textList(json.value(L1("blockList")));
    w.allowList = textList(json.value(L1("allowList")));
    w.forceSafeSearch = flagOr(json, L1("forceSafeSearch"), true);
    w.blockOtherBrowsers = flagOr(json, L1("blockOtherBrowsers"), true);
    w.siteLimits = siteMinutes(json.value(L1("siteLimits")));
    w.siteWindows = parseTimeWindows(json.value(L1("siteWindows")));
    w.allowOnly = flagOr(json, L1("allowOnly"), false);
    w.youtubeStrict = flagOr(json, L1("youtubeStrict"), false);
    w.blockShorts = flagOr(json, L1("blockShorts"), false);
    w.blockFbVideo = flagOr(json, L1("blockFbVideo"), false);
    w.blockZaloMedia = flagOr(json, L1("blockZaloMedia"), false);
    w.youtubeChannels = textList(json.value(L1("youtubeChannels")));
    w.youtubeChannelsAllowOnly = flagOr(json, L1("youtubeChannelsAllowOnly"), false);
    return w;
}

QJsonObject WebFilterSettings::toJson() const
{
    QJsonObject o{{L1("enabled"), enabled},
                  {L1("level"), enumName(level)},
                  {L1("customCategories"), toArray(customCategories)},
                  {L1("blockList"), toArray(blockList)},
                  {L1("allowList"), toArray(allowList)},
                  {L1("forceSafeSearch"), forceSafeSearch},
                  {L1("blockOtherBrowsers"), blockOtherBrowsers}};
    if (!siteLimits.isEmpty())
        o.insert(L1("siteLimits"), stringIntMapToJson(siteLimits));
    if (!siteWindows.isEmpty())
        o.insert(L1("siteWindows"), timeWindowsToJson(siteWindows));
    const auto flag = [&o](Key key, bool value) {
        if (value)
            o.insert(key, true);
    };
    flag(L1("allowOnly"), allowOnly);
    flag(L1("youtubeStrict"), youtubeStrict);
    flag(L1("blockShorts"), blockShorts);
    flag(L1("blockFbVideo"), blockFbVideo);
    flag(L1("blockZaloMedia"), blockZaloMedia);
    if (!youtubeChannels.isEmpty())
        o.insert(L1("youtubeChannels"), toArray(youtubeChannels));
    flag(L1("youtubeChannelsAllowOnly"), youtubeChannelsAllowOnly);
    return o;
}

ScreenshotSettings ScreenshotSettings::fromJson(const QJsonObject &json)
{
    return ScreenshotSettings{boolOr(json, L1("enabled"), false), intOr(json, L1("intervalSec"), 300),
                              std::clamp(intOr(json, L1("retentionDays"), 7), 1, 7)};
}

QJsonObject ScreenshotSettings::toJson() const
{
    return QJsonObject{
        {L1("enabled"), enabled}, {L1("intervalSec"), intervalSec}, {L1("retentionDays"), retentionDays}};
}

PcPassword PcPassword::fromJson(const QJsonObject &json)
{
    return PcPassword{requiredText(json, L1("salt")), requiredText(json, L1("hash")),
                      intOr(json, L1("iterations"), 60000)};
}

QJsonObject PcPassword::toJson() const
{
    return QJsonObject{{L1("salt"), salt}, {L1("hash"), hash}, {L1("iterations"), iterations}};
}

std::optional<QuickBlock> QuickBlock::fromJson(const QJsonObject &json)
{
    // Only a true flag blocks; any other value reads as off.
    QuickBlock q{json.value(L1("noInternet")).toBool(false), json.value(L1("noGames")).toBool(false),
                 optTime(json, L1("until"))};
    if (!q.noInternet && !q.noGames)
        return std::nullopt;
    return q;
}

QJsonObject QuickBlock::toJson() const
{
    QJsonObject o{{L1("noInternet"), noInternet}, {L1("noGames"), noGames}};
    putTime(o, L1("until"), until);
    return o;
}

InstallRules InstallRules::fromJson(const QJsonObject &json)
{
    InstallRules r;
    r.block = boolOr(json, L1("block"), false);
    r.since = optTime(json, L1("since"));
    r.allowFrom = optTime(json, L1("allowFrom"));
    r.allowUntil = optTime(json, L1("allowUntil"));
    const QJsonValue apps = json.value(L1("allowApps"));
    if (apps.isArray()) {
        for (const QString &app : textItems(apps.toArray())) {
            if (!app.isEmpty())
                r.allowApps.insert(app);
        }
    }
    return r;
}

QJsonObject InstallRules::toJson() const
{
    QJsonObject o{{L1("block"), block}};
    putTime(o, L1("since"), since);
    putTime(o, L1("allowFrom"), allowFrom);
    putTime(o, L1("allowUntil"), allowUntil);
    if (!allowApps.empty())
        o.insert(L1("allowApps"), toArray(allowApps));
    return o;
}

QMap<QString, QList<ScheduleSlot>> parseTimeWindows(const QJsonValue &value)
{
    QMap<QString, QList<ScheduleSlot>> out;
    if (!value.isObject())
        return out;
    const QJsonObject o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (!it.value().isArray())
            continue;
        QList<ScheduleSlot> slots;
        const QJsonArray list = it.value().toArray();
        for (const auto item : list) {
            if (!item.isObject())
                continue;
            try {
                slots.append(ScheduleSlot::fromJson(item.toObject()));
            } catch (const RecordError &) {
                // A slot that cannot be read is skipped; its siblings stay.
            }
        }
        if (!slots.isEmpty())
            out.insert(it.key(), std::move(slots));
    }
    return out;
}

QJsonObject timeWindowsToJson(const QMap<QString, QList<ScheduleSlot>> &windows)
{
    QJsonObject o;
    for (auto it = windows.constBegin(); it != windows.constEnd(); ++it)
        o.insert(it.key(), toObjectArray(it.value()));
    return o;
}

QJsonObject appRulesToJson(const AppRules &rules) { return rules.toJson(); }
QJsonObject customAppToJson(const CustomApp &app) { return app.toJson(); }
QJsonObject webFilterToJson(const WebFilterSettings &web) { return web.toJson(); }
QJsonObject scheduleSlotToJson(const ScheduleSlot &slot) { return slot.toJson(); }
QJsonObject scheduleRuleToJson(const ScheduleRule &rule) { return rule.toJson(); }
QJsonObject screenshotSettingsToJson(const ScreenshotSettings &settings) { return settings.toJson(); }
QJsonObject pcPasswordToJson(const PcPassword &password) { return password.toJson(); }
QJsonObject quickBlockToJson(const QuickBlock &block) { return block.toJson(); }
QJsonObject installRulesToJson(const InstallRules &rules) { return rules.toJson(); }
