/*
 * Reads and writes the parts that make up a device policy: schedules, app rules, the web filter,
 * screenshots, the computer password, the quick block and install rules. For each part a template
 * holds the reading code, and two fromJson overloads call it for the Qt and the flat JSON objects.
 * The parts differ in how strict they are: a bad entry among custom apps is an error, while the
 * web filter falls back to defaults and time windows drop the slots that fail. Writers use the
 * same keys, and several leave out members that hold their default, which works only while the
 * readers supply that same default.
 */
#include "app/service/device_policy.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"
#include "app/service/string_int_map.h"

#include <QJsonArray>

#include <algorithm>

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

// A missing time gives a default TimeOfDay, while text that is present goes to TimeOfDay::parse,
// which throws RecordFormatError when it cannot read it.
template <typename Object>
TimeOfDay timeOfDay(const Object &o, Key key)
{
    const auto text = optText(o, key);
    return text ? TimeOfDay::parse(*text) : TimeOfDay{};
}

// Weekday numbers 1 to 7 of a list's number items; other items are skipped.
template <typename Value>
std::set<int> daySet(const Value &v)
{
    std::set<int> out;
    if (!v.isArray())
        return out;
    const auto list = v.toArray();
    for (const auto item : list) {
        if (!item.isDouble())
            continue;
        // The range is tested after the conversion to a whole number. The set also removes
        // repeats: [3, 1, 9, "2", 3] gives {1, 3}.
        const int day = wholeInt(item.toDouble());
        if (day >= 1 && day <= 7)
            out.insert(out.end(), day); // days usually come sorted: the hint makes that cheap
    }
    return out;
}

// The values are given by position, so their order must follow the fields of ScheduleSlot. Start
// and end have the same type, and swapping them would still compile.
template <typename Object>
ScheduleSlot readSlot(const Object &json)
{
    return ScheduleSlot{daySet(json.value(L1("days"))), timeOfDay(json, L1("start")), timeOfDay(json, L1("end"))};
}

} // namespace

// The overloads keep the template out of the header; each one instantiates it for its own object
// type. The other parts below follow the same pattern.
ScheduleSlot ScheduleSlot::fromJson(const QJsonObject &json)
{
    return readSlot(json);
}

ScheduleSlot ScheduleSlot::fromJson(const FlatJsonObject &json)
{
    return readSlot(json);
}

// The days come from a std::set, so they are written in ascending order without repeats, whatever
// order they were read in.
QJsonObject ScheduleSlot::toJson() const
{
    return QJsonObject{{L1("days"), toArray(days)}, {L1("start"), start.toString()}, {L1("end"), end.toString()}};
}

namespace {

// Shares daySet and timeOfDay with the slots, so a rule treats days and times alike. An unreadable
// time is not caught here: it passes up through readPolicy and fails the whole policy, whereas the
// same error in a time window costs only that slot.
template <typename Object>
ScheduleRule readRule(const Object &json)
{
    ScheduleRule r;
    r.id = textOr(json, L1("id"));
    r.label = textOr(json, L1("label"));
    r.days = daySet(json.value(L1("days")));
    r.start = timeOfDay(json, L1("start"));
    r.end = timeOfDay(json, L1("end"));
    // A missing or unknown action name takes defaultScheduleAction, so the rule itself is kept.
    r.action = enumByName(json.value(L1("action")), defaultScheduleAction);
    r.enabled = boolOr(json, L1("enabled"), true);
    return r;
}

} // namespace

ScheduleRule ScheduleRule::fromJson(const QJsonObject &json)
{
    return readRule(json);
}

ScheduleRule ScheduleRule::fromJson(const FlatJsonObject &json)
{
    return readRule(json);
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

namespace {

// The fallbacks repeat the initial values in CustomApp and should change together with them. An
// entry without "isGame" therefore counts as a game, and one without "isUnfilteredBrowser" as no
// such browser.
template <typename Object>
CustomApp readCustomApp(const Object &json)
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

} // namespace

CustomApp CustomApp::fromJson(const QJsonObject &json)
{
    return readCustomApp(json);
}

CustomApp CustomApp::fromJson(const FlatJsonObject &json)
{
    return readCustomApp(json);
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

namespace {

template <typename Object>
AppRules readAppRules(const Object &json)
{
    AppRules r;
    r.enabled = boolOr(json, L1("enabled"), false);
    // Read into a set, so an app listed twice is held once and the original order is not kept.
    r.blockedApps = textSet(json.value(L1("blockedApps")));
    const auto custom = listOrEmpty(json, L1("customApps"));
    r.customApps.reserve(custom.size());
    for (const auto item : custom) {
        // Stricter than parseTimeWindows: an item that is no object is reported instead of
        // skipped, and the error leaves readAppRules without returning any of the rules.
        if (!item.isObject())
            throwType(L1("customApps"), "a list of objects");
        r.customApps.append(CustomApp::fromJson(item.toObject()));
    }
    return r;
}

} // namespace

AppRules AppRules::fromJson(const QJsonObject &json)
{
    return readAppRules(json);
}

AppRules AppRules::fromJson(const FlatJsonObject &json)
{
    return readAppRules(json);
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
template <typename Object>
bool flagOr(const Object &json, L1 key, bool fallback)
{
    // A missing key takes the same path as a wrong type, since neither is a bool. With the
    // fallback true, "forceSafeSearch": "no" or 0 therefore still reads as true; only a real false
    // turns it off.
    const auto v = json.value(key);
    return v.isBool() ? v.toBool() : fallback;
}

// Minutes per site. An entry that is no number, or that wholeCount refuses, is skipped and its
// siblings stay: {"x": 30, "y": "30"} gives {"x": 30}. The weekly limits of the policy differ
// here, as a value that is no number is an error there.
template <typename Value>
QMap<QString, int> siteMinutes(const Value &value)
{
    QMap<QString, int> out;
    // No isObject() test is needed for QJsonValue: its toObject() gives an empty object for any
    // other type, and the loop then does nothing.
    const auto o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (const auto minutes = it.value().isDouble() ? wholeCount(it.value().toDouble()) : std::nullopt)
            out.insert(it.key(), *minutes);
    }
    return out;
}

// Flags go through flagOr, not boolOr as in the other parts, to keep the member by member fallback
// described above. The fallback passed for each flag must equal its initial value in
// WebFilterSettings, because toJson() leaves out some flags at that value.
template <typename Object>
WebFilterSettings readWebFilter(const Object &json)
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

} // namespace

WebFilterSettings WebFilterSettings::fromJson(const QJsonObject &json)
{
    return readWebFilter(json);
}

WebFilterSettings WebFilterSettings::fromJson(const FlatJsonObject &json)
{
    return readWebFilter(json);
}

QJsonObject WebFilterSettings::toJson() const
{
    // These seven members are written even at their defaults. The two flags among them that
    // default to true have to be: if a false were left out, it would read back as true.
    QJsonObject o{{L1("enabled"), enabled},
                  {L1("level"), enumName(level)},
                  {L1("customCategories"), toArray(customCategories)},
                  {L1("blockList"), toArray(blockList)},
                  {L1("allowList"), toArray(allowList)},
                  {L1("forceSafeSearch"), forceSafeSearch},
                  {L1("blockOtherBrowsers"), blockOtherBrowsers}};
    // An empty map is left out, as a missing key reads back as an empty map.
    if (!siteLimits.isEmpty())
        o.insert(L1("siteLimits"), stringIntMapToJson(siteLimits));
    if (!siteWindows.isEmpty())
        o.insert(L1("siteWindows"), timeWindowsToJson(siteWindows));
    // Writes a flag only when it is set. This is right only for flags whose fallback in
    // readWebFilter is false; one that defaults to true must be written in both states, like
    // forceSafeSearch above.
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

namespace {

// The number of days to keep is forced into 1 to 7 instead of being refused: 30 becomes 7, 0
// becomes 1, and a missing value gives 7. The clamp acts on reading only, and toJson() writes the
// field as it stands.
template <typename Object>
ScreenshotSettings readScreenshots(const Object &json)
{
    return ScreenshotSettings{boolOr(json, L1("enabled"), false), intOr(json, L1("intervalSec"), 300),
                              std::clamp(intOr(json, L1("retentionDays"), 7), 1, 7)};
}

} // namespace

ScreenshotSettings ScreenshotSettings::fromJson(const QJsonObject &json)
{
    return readScreenshots(json);
}

ScreenshotSettings ScreenshotSettings::fromJson(const FlatJsonObject &json)
{
    return readScreenshots(json);
}

QJsonObject ScreenshotSettings::toJson() const
{
    return QJsonObject{
        {L1("enabled"), enabled}, {L1("intervalSec"), intervalSec}, {L1("retentionDays"), retentionDays}};
}

namespace {

// Salt and hash are read with requiredText and have no fallback, as a record without them could
// not be matched against a password. Only the iteration count has a default, the same 60000 as in
// the struct.
template <typename Object>
PcPassword readPcPassword(const Object &json)
{
    return PcPassword{requiredText(json, L1("salt")), requiredText(json, L1("hash")),
                      intOr(json, L1("iterations"), 60000)};
}

} // namespace

PcPassword PcPassword::fromJson(const QJsonObject &json)
{
    return readPcPassword(json);
}

PcPassword PcPassword::fromJson(const FlatJsonObject &json)
{
    return readPcPassword(json);
}

QJsonObject PcPassword::toJson() const
{
    return QJsonObject{{L1("salt"), salt}, {L1("hash"), hash}, {L1("iterations"), iterations}};
}

namespace {

template <typename Object>
std::optional<QuickBlock> readQuickBlock(const Object &json)
{
    // Only a true flag blocks; any other value reads as off.
    QuickBlock q{json.value(L1("noInternet")).toBool(false), json.value(L1("noGames")).toBool(false),
                 optTime(json, L1("until"))};
    // A block with neither flag blocks nothing, so it becomes none and its end time is dropped.
    // {"noGames": true} gives a block of games alone; {"noGames": 1} gives none, because 1 is not
    // a bool.
    if (!q.noInternet && !q.noGames)
        return std::nullopt;
    return q;
}

} // namespace

std::optional<QuickBlock> QuickBlock::fromJson(const QJsonObject &json)
{
    return readQuickBlock(json);
}

std::optional<QuickBlock> QuickBlock::fromJson(const FlatJsonObject &json)
{
    return readQuickBlock(json);
}

// Both flags are written, including a false one. A block with both off can be written too, but it
// reads back as none.
QJsonObject QuickBlock::toJson() const
{
    QJsonObject o{{L1("noInternet"), noInternet}, {L1("noGames"), noGames}};
    putTime(o, L1("until"), until);
    return o;
}

namespace {

template <typename Object>
InstallRules readInstallRules(const Object &json)
{
    InstallRules r;
    r.block = boolOr(json, L1("block"), false);
    r.since = optTime(json, L1("since"));
    r.allowFrom = optTime(json, L1("allowFrom"));
    r.allowUntil = optTime(json, L1("allowUntil"));
    const auto apps = json.value(L1("allowApps"));
    // A value that is not a list leaves allowApps empty instead of raising an error.
    if (apps.isArray()) {
        for (const QString &app : textItems(apps.toArray())) {
            // Empty names are dropped, and the set keeps a repeated name once.
            if (!app.isEmpty())
                r.allowApps.insert(app);
        }
    }
    return r;
}

} // namespace

InstallRules InstallRules::fromJson(const QJsonObject &json)
{
    return readInstallRules(json);
}

InstallRules InstallRules::fromJson(const FlatJsonObject &json)
{
    return readInstallRules(json);
}

QJsonObject InstallRules::toJson() const
{
    QJsonObject o{{L1("block"), block}};
    putTime(o, L1("since"), since);
    putTime(o, L1("allowFrom"), allowFrom);
    putTime(o, L1("allowUntil"), allowUntil);
    // Left out when empty, which reads back as the same empty set.
    if (!allowApps.empty())
        o.insert(L1("allowApps"), toArray(allowApps));
    return o;
}

namespace {

// For example, {"a": [slot, 5], "b": [], "c": 1} gives one entry, "a" with one slot: the 5 is no
// object, "b" has no slots and "c" is no list. Used for the app windows of the policy and the site
// windows of the web filter.
template <typename Value>
QMap<QString, QList<ScheduleSlot>> parseTimeWindowsImpl(const Value &value)
{
    QMap<QString, QList<ScheduleSlot>> out;
    if (!value.isObject())
        return out;
    const auto o = value.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (!it.value().isArray())
            continue;
        QList<ScheduleSlot> slots;
        const auto list = it.value().toArray();
        for (const auto item : list) {
            if (!item.isObject())
                continue;
            try {
                // The append happens only once the slot has been read completely, so a failure
                // leaves no partial slot in the list. Exceptions other than RecordError are not
                // held back.
                slots.append(ScheduleSlot::fromJson(item.toObject()));
            } catch (const RecordError &) {
                // A slot that cannot be read is skipped; its siblings stay.
            }
        }
        // A key whose slots all failed is left out too, so callers see it as having no windows and
        // do not meet an empty list from here.
        if (!slots.isEmpty())
            out.insert(it.key(), std::move(slots));
    }
    return out;
}

} // namespace

QMap<QString, QList<ScheduleSlot>> parseTimeWindows(const QJsonValue &value)
{
    return parseTimeWindowsImpl(value);
}

QMap<QString, QList<ScheduleSlot>> parseTimeWindows(const FlatJsonValue &value)
{
    return parseTimeWindowsImpl(value);
}

// Writes each key it is given. An entry with an empty list becomes an empty array, which
// parseTimeWindows then drops, so such a key does not survive saving and loading.
QJsonObject timeWindowsToJson(const QMap<QString, QList<ScheduleSlot>> &windows)
{
    QJsonObject o;
    for (auto it = windows.constBegin(); it != windows.constEnd(); ++it)
        o.insert(it.key(), toObjectArray(it.value()));
    return o;
}

// Free functions that forward to the toJson() members, so the JSON format of each part is defined
// in one place.
QJsonObject appRulesToJson(const AppRules &rules) { return rules.toJson(); }
QJsonObject customAppToJson(const CustomApp &app) { return app.toJson(); }
QJsonObject webFilterToJson(const WebFilterSettings &web) { return web.toJson(); }
QJsonObject scheduleSlotToJson(const ScheduleSlot &slot) { return slot.toJson(); }
QJsonObject scheduleRuleToJson(const ScheduleRule &rule) { return rule.toJson(); }
QJsonObject screenshotSettingsToJson(const ScreenshotSettings &settings) { return settings.toJson(); }
QJsonObject pcPasswordToJson(const PcPassword &password) { return password.toJson(); }
QJsonObject quickBlockToJson(const QuickBlock &block) { return block.toJson(); }
QJsonObject installRulesToJson(const InstallRules &rules) { return rules.toJson(); }
