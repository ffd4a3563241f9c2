#include "app/service/device_status.h"

#include "app/service/json_reader.h"
#include "app/service/record_json.h"
#include "app/service/string_int_map.h"

#include <QJsonArray>

#include <array>

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

template <typename Object>
QDateTime timeOrEpoch(const Object &o, Key key)
{
    const auto v = o.value(key);
    if (v.isString()) {
        QDateTime t = parseIsoTime(v.toString());
        if (t.isValid())
            return t;
    }
    return epoch();
}

template <typename Value>
QString textOrEmpty(const Value &v)
{
    return isAbsent(v) ? QString() : valueToText(v);
}

constexpr std::array<Key, 3> processKeys{L1("id"), L1("name"), L1("process")};

// Throws RecordTypeError when "id", "name" or "process" is present and not
// a text. Members are walked in key order and only a value that is neither
// a text nor null has its key compared, which in a well-formed entry is none.
template <typename Object>
void checkProcessEntry(const Object &entry)
{
    for (auto it = entry.constBegin(); it != entry.constEnd(); ++it) {
        const QJsonValue::Type t = it.value().type();
        if (t == QJsonValue::String || t == QJsonValue::Null)
            continue;
        const QString key = it.key();
        for (const Key k : processKeys) {
            if (key == k)
                throwType(k, "a text");
        }
    }
}

template <typename Object>
ProcessEntry readCheckedProcessEntry(const Object &entry)
{
    return ProcessEntry{entry.value(processKeys[0]).toString(), entry.value(processKeys[1]).toString(),
                        entry.value(processKeys[2]).toString()};
}

// Entries of an object whose value is a truth value; anything else is empty.
template <typename Value>
QMap<QString, bool> flagMap(const Value &v)
{
    QMap<QString, bool> out;
    if (!v.isObject())
        return out;
    const auto o = v.toObject();
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        if (it.value().isBool())
            out.insert(it.key(), it.value().toBool());
    }
    return out;
}

QJsonObject flagMapToJson(const QMap<QString, bool> &map)
{
    QJsonObject o;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

template <typename Object>
std::optional<int> iosAllApps(const Object &o)
{
    const auto diag = optObject(o, L1("iosDiag"));
    if (!diag)
        return std::nullopt;
    const auto usage = optObject(*diag, L1("usage"));
    if (!usage)
        return std::nullopt;
    return optInt(*usage, L1("allApps"));
}

template <typename Object>
ProcessEntry readProcessEntry(const Object &json)
{
    checkProcessEntry(json);
    return readCheckedProcessEntry(json);
}

} // namespace

ProcessEntry ProcessEntry::fromJson(const QJsonObject &json)
{
    return readProcessEntry(json);
}

ProcessEntry ProcessEntry::fromJson(const FlatJsonObject &json)
{
    return readProcessEntry(json);
}

QJsonObject ProcessEntry::toJson() const
{
    return QJsonObject{{L1("id"), id}, {L1("name"), name}, {L1("process"), process}};
}

ProcessList::ProcessList(std::initializer_list<ProcessEntry> entries)
{
    for (const ProcessEntry &e : entries)
        append(e);
}

ProcessList::ProcessList(const QList<ProcessEntry> &entries)
{
    for (const ProcessEntry &e : entries)
        append(e);
}

template <typename Array>
ProcessList ProcessList::read(const Array &list)
{
    bool onlyObjects = true;
    for (const auto item : list) {
        if (item.isObject())
            checkProcessEntry(item.toObject());
        else
            onlyObjects = false;
    }
    ProcessList out;
    if constexpr (std::is_same_v<Array, QJsonArray>) {
        if (onlyObjects) {
            out.m_items = list;
            return out;
        }
        for (const auto item : list) {
            if (item.isObject())
                out.m_items.append(item);
        }
    } else {
        out.m_ends.reserve(list.size() * qsizetype(processKeys.size()));
        for (const auto item : list) {
            if (!item.isObject())
                continue;
            const auto entry = item.toObject();
            for (const Key k : processKeys) {
                entry.value(k).appendText(out.m_texts);
                out.m_ends.append(out.m_texts.size());
            }
        }
    }
    return out;
}

ProcessList ProcessList::fromJson(const QJsonArray &list)
{
    return read(list);
}

ProcessList ProcessList::fromJson(const FlatJsonArray &list)
{
    return read(list);
}

ProcessEntry ProcessList::at(qsizetype i) const
{
    if (!m_items.isEmpty())
        return readCheckedProcessEntry(m_items.at(i).toObject());
    const qsizetype first = i * 3;
    const auto text = [this](qsizetype k) {
        const qsizetype from = k ? m_ends.at(k - 1) : 0;
        return m_texts.mid(from, m_ends.at(k) - from);
    };
    return ProcessEntry{text(first), text(first + 1), text(first + 2)};
}

void ProcessList::append(const ProcessEntry &entry)
{
    if (!m_items.isEmpty()) {
        m_items.append(entry.toJson());
        return;
    }
    for (const QString *text : {&entry.id, &entry.name, &entry.process}) {
        m_texts.append(*text);
        m_ends.append(m_texts.size());
    }
}

QList<ProcessEntry> ProcessList::toList() const
{
    QList<ProcessEntry> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}

QJsonArray ProcessList::toJson() const
{
    QJsonArray out;
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i).toJson());
    return out;
}

bool ProcessList::operator==(const ProcessList &other) const
{
    if (size() != other.size())
        return false;
    if (m_items.isEmpty() && other.m_items.isEmpty())
        return m_ends == other.m_ends && m_texts == other.m_texts;
    if (m_items == other.m_items)
        return true;
    for (qsizetype i = 0; i < size(); ++i) {
        if (!(at(i) == other.at(i)))
            return false;
    }
    return true;
}

namespace {

template <typename Object>
AgentGap readAgentGap(const Object &json)
{
    return AgentGap{timeOrEpoch(json, L1("from")), timeOrEpoch(json, L1("to"))};
}

} // namespace

AgentGap AgentGap::fromJson(const QJsonObject &json)
{
    return readAgentGap(json);
}

AgentGap AgentGap::fromJson(const FlatJsonObject &json)
{
    return readAgentGap(json);
}

QJsonObject AgentGap::toJson() const
{
    return QJsonObject{{L1("from"), timeToText(from)}, {L1("to"), timeToText(to)}};
}

namespace {

template <typename Object>
IosProtection readIosProtection(const Object &json)
{
    return IosProtection{isTrue(json, L1("screenTime")), optText(json, L1("auth")),
                         isTrue(json, L1("removalBlocked")), isTrue(json, L1("passcodeDone"))};
}

} // namespace

IosProtection IosProtection::fromJson(const QJsonObject &json)
{
    return readIosProtection(json);
}

IosProtection IosProtection::fromJson(const FlatJsonObject &json)
{
    return readIosProtection(json);
}

QJsonObject IosProtection::toJson() const
{
    return QJsonObject{{L1("screenTime"), screenTime},
                       {L1("auth"), textOrNull(auth)},
                       {L1("removalBlocked"), removalBlocked},
                       {L1("passcodeDone"), passcodeDone}};
}

QJsonObject IosGroup::toJson() const
{
    return QJsonObject{{L1("id"), id}, {L1("name"), name}};
}

namespace {

template <typename Object>
IosUsageDay readIosUsageDay(const Object &json)
{
    IosUsageDay day;
    day.day = textOrEmpty(json.value(L1("day")));
    day.total = optInt(json, L1("total"));
    if (const auto groups = optObject(json, L1("groups"))) {
        for (auto it = groups->constBegin(); it != groups->constEnd(); ++it) {
            if (it.value().isDouble())
                day.groups.insert(it.key(), wholeInt(it.value().toDouble()));
        }
    }
    return day;
}

} // namespace

IosUsageDay IosUsageDay::fromJson(const QJsonObject &json)
{
    return readIosUsageDay(json);
}

IosUsageDay IosUsageDay::fromJson(const FlatJsonObject &json)
{
    return readIosUsageDay(json);
}

QJsonObject IosUsageDay::toJson() const
{
    QJsonObject o{{L1("day"), day}};
    if (total)
        o.insert(L1("total"), *total);
    o.insert(L1("groups"), stringIntMapToJson(groups));
    return o;
}

namespace {

template <typename Object>
UpdateRequestState readUpdateRequest(const Object &json)
{
    return UpdateRequestState{textOrEmpty(json.value(L1("state"))), optText(json, L1("req")),
                              optText(json, L1("version")), optText(json, L1("err")), optTime(json, L1("at"))};
}

} // namespace

UpdateRequestState UpdateRequestState::fromJson(const QJsonObject &json)
{
    return readUpdateRequest(json);
}

UpdateRequestState UpdateRequestState::fromJson(const FlatJsonObject &json)
{
    return readUpdateRequest(json);
}

QJsonObject UpdateRequestState::toJson() const
{
    QJsonObject o{{L1("state"), state}};
    putText(o, L1("req"), req);
    putText(o, L1("version"), version);
    putText(o, L1("err"), err);
    putTime(o, L1("at"), at);
    return o;
}

namespace {

template <typename Object>
BlockedInstall readBlockedInstall(const Object &json)
{
    BlockedInstall b;
    const auto name = json.value(L1("name"));
    b.name = textOrEmpty(isAbsent(name) ? json.value(L1("id")) : name);
    b.id = optText(json, L1("id"));
    b.at = optTime(json, L1("at"));
    return b;
}

} // namespace

BlockedInstall BlockedInstall::fromJson(const QJsonObject &json)
{
    return readBlockedInstall(json);
}

BlockedInstall BlockedInstall::fromJson(const FlatJsonObject &json)
{
    return readBlockedInstall(json);
}

QJsonObject BlockedInstall::toJson() const
{
    QJsonObject o{{L1("name"), name}};
    putText(o, L1("id"), id);
    putTime(o, L1("at"), at);
    return o;
}

namespace {

template <typename Object>
DeviceStatus readDeviceStatus(const Object &j)
{
    DeviceStatus s;
    s.lastSeen = optTime(j, L1("lastSeen"));
    s.locked = boolOr(j, L1("locked"), false);
    s.lockReason = optText(j, L1("lockReason"));
    s.remainingMin = optCount(j, L1("remainingMin"));
    s.agentVersion = optText(j, L1("agentVersion"));
    s.appVersion = optText(j, L1("appVersion"));
    s.appSource = optText(j, L1("appSource"));
    s.lastCommandId = optText(j, L1("lastCommandId"));
    s.pausedUntil = optTime(j, L1("pausedUntil"));
    s.todayMin = optCount(j, L1("todayMin"));
    s.todayTopApps = parseStringIntMap(j.value(L1("todayTopApps")));
    s.runningApps = ProcessList::fromJson(listOrEmpty(j, L1("runningApps")));
    s.uiClosedAt = optTime(j, L1("uiClosedAt"));
    s.warnings = textItems(listOrEmpty(j, L1("warnings")));
    s.installedApps = ProcessList::fromJson(listOrEmpty(j, L1("installedApps")));
    s.installedSig = optText(j, L1("installedSig"));
    s.inUse = optBool(j, L1("inUse"));
    if (const auto gap = j.value(L1("agentGap")); gap.isObject()) {
        // A gap that ends before it starts is no gap.
        if (AgentGap read = AgentGap::fromJson(gap.toObject()); read.to >= read.from)
            s.agentGap = std::move(read);
    }
    s.features = textItems(listOrEmpty(j, L1("features")));
    s.power = optText(j, L1("power"));
    s.error = optText(j, L1("error"));
    s.model = optText(j, L1("model"));
    s.lastAutoOffAt = optTime(j, L1("lastAutoOffAt"));
    s.hardware = flagMap(j.value(L1("hw")));
    if (const auto p = j.value(L1("iosProtect")); p.isObject())
        s.iosProtection = IosProtection::fromJson(p.toObject());
    for (const auto item : listOrEmpty(j, L1("iosGroups"))) {
        if (!item.isObject())
            continue;
        const auto g = item.toObject();
        const auto id = g.value(L1("id"));
        if (id.isString())
            s.iosGroups.append(IosGroup{id.toString(), textOrEmpty(g.value(L1("name")))});
    }
    if (const auto u = j.value(L1("iosUsage")); u.isObject())
        s.iosUsage = IosUsageDay::fromJson(u.toObject());
    s.iosAllAppsUsage = iosAllApps(j);
    s.connected = optBool(j, L1("connected"));
    s.shotsState = optText(j, L1("shotsState"));
    if (const auto u = j.value(L1("upd")); u.isObject())
        s.updateRequest = UpdateRequestState::fromJson(u.toObject());
    for (const auto item : listOrEmpty(j, L1("installBlocked"))) {
        if (item.isObject())
            s.installBlocked.append(BlockedInstall::fromJson(item.toObject()));
    }
    s.deviceModel = optText(j, L1("deviceModel"));
    s.osVersion = optText(j, L1("osVersion"));
    s.formFactor = optText(j, L1("formFactor"));
    s.permissions = flagMap(j.value(L1("perms")));
    return s;
}

} // namespace

DeviceStatus DeviceStatus::fromJson(const QJsonObject &j)
{
    return readDeviceStatus(j);
}

DeviceStatus DeviceStatus::fromJson(const FlatJsonObject &j)
{
    return readDeviceStatus(j);
}

QJsonObject DeviceStatus::toJson() const
{
    QJsonObject o;
    o.insert(L1("lastSeen"), timeOrNull(lastSeen));
    o.insert(L1("locked"), locked);
    o.insert(L1("lockReason"), textOrNull(lockReason));
    o.insert(L1("remainingMin"), intOrNull(remainingMin));
    o.insert(L1("agentVersion"), textOrNull(agentVersion));
    o.insert(L1("lastCommandId"), textOrNull(lastCommandId));
    o.insert(L1("pausedUntil"), timeOrNull(pausedUntil));
    o.insert(L1("todayMin"), intOrNull(todayMin));
    o.insert(L1("todayTopApps"), stringIntMapToJson(todayTopApps));
    o.insert(L1("runningApps"), runningApps.toJson());

    putText(o, L1("appVersion"), appVersion);
    putText(o, L1("appSource"), appSource);
    putTime(o, L1("uiClosedAt"), uiClosedAt);
    putText(o, L1("installedSig"), installedSig);
    if (inUse)
        o.insert(L1("inUse"), *inUse);
    if (agentGap)
        o.insert(L1("agentGap"), agentGap->toJson());
    putText(o, L1("power"), power);
    putText(o, L1("error"), error);
    putText(o, L1("model"), model);
    putTime(o, L1("lastAutoOffAt"), lastAutoOffAt);
    if (iosProtection)
        o.insert(L1("iosProtect"), iosProtection->toJson());
    if (iosUsage)
        o.insert(L1("iosUsage"), iosUsage->toJson());
    if (iosAllAppsUsage)
        o.insert(L1("iosDiag"), QJsonObject{{L1("usage"), QJsonObject{{L1("allApps"), *iosAllAppsUsage}}}});
    if (connected)
        o.insert(L1("connected"), *connected);
    putText(o, L1("shotsState"), shotsState);
    if (updateRequest)
        o.insert(L1("upd"), updateRequest->toJson());
    putText(o, L1("deviceModel"), deviceModel);
    putText(o, L1("osVersion"), osVersion);
    putText(o, L1("formFactor"), formFactor);

    if (!warnings.isEmpty())
        o.insert(L1("warnings"), toArray(warnings));
    if (!installedApps.isEmpty())
        o.insert(L1("installedApps"), installedApps.toJson());
    if (!features.isEmpty())
        o.insert(L1("features"), toArray(features));
    if (!hardware.isEmpty())
        o.insert(L1("hw"), flagMapToJson(hardware));
    if (!iosGroups.isEmpty())
        o.insert(L1("iosGroups"), toObjectArray(iosGroups));
    if (!permissions.isEmpty())
        o.insert(L1("perms"), flagMapToJson(permissions));
    if (!installBlocked.isEmpty())
        o.insert(L1("installBlocked"), toObjectArray(installBlocked));
    return o;
}

DeviceStatus parseDeviceStatus(const QJsonValue &json)
{
    return json.isObject() ? DeviceStatus::fromJson(json.toObject()) : DeviceStatus{};
}

DeviceStatus parseDeviceStatus(const FlatJsonValue &json)
{
    return json.isObject() ? DeviceStatus::fromJson(json.toObject()) : DeviceStatus{};
}

QJsonObject deviceStatusToJson(const DeviceStatus &status)
{
    return status.toJson();
}

QJsonObject processEntryToJson(const ProcessEntry &entry)
{
    return entry.toJson();
}
