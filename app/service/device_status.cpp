#include "app/service/device_status.h"

#include "app/service/record_json.h"
#include "app/service/string_int_map.h"

#include <QJsonArray>

#include <array>

using namespace recordjson;
using L1 = QLatin1StringView;

namespace {

QDateTime timeOrEpoch(const QJsonObject &o, Key key)
{
    const QJsonValue v = o.value(key);
    if (v.isString()) {
        QDateTime t = parseIsoTime(v.toString());
        if (t.isValid())
            return t;
    }
    return epoch();
}

QString textOrEmpty(const QJsonValue &v)
{
    return isAbsent(v) ? QString() : valueToText(v);
}

constexpr std::array<Key, 3> processKeys{L1("id"), L1("name"), L1("process")};

// Throws RecordTypeError when "id", "name" or "process" is present and not
// a text. Members are walked in key order and only a value that is neither
// a text nor null has its key compared, which in a well-formed entry is none.
void checkProcessEntry(const QJsonObject &entry)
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

ProcessEntry readCheckedProcessEntry(const QJsonObject &entry)
{
    return ProcessEntry{entry.value(processKeys[0]).toString(), entry.value(processKeys[1]).toString(),
                        entry.value(processKeys[2]).toString()};
}

// Entries of an object whose value is a truth value; anything else is empty.
QMap<QString, bool> flagMap(const QJsonValue &v)
{
    QMap<QString, bool> out;
    if (!v.isObject())
        return out;
    const QJsonObject o = v.toObject();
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

std::optional<int> iosAllApps(const QJsonObject &o)
{
    const auto diag = optObject(o, L1("iosDiag"));
    if (!diag)
        return std::nullopt;
    const auto usage = optObject(*diag, L1("usage"));
    if (!usage)
        return std::nullopt;
    return optInt(*usage, L1("allApps"));
}

} // namespace

ProcessEntry ProcessEntry::fromJson(const QJsonObject &json)
{
    checkProcessEntry(json);
    return readCheckedProcessEntry(json);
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

ProcessList ProcessList::fromJson(const QJsonArray &list)
{
    bool onlyObjects = true;
    for (const auto item : list) {
        if (item.isObject())
            checkProcessEntry(item.toObject());
        else
            onlyObjects = false;
    }
    ProcessList out;
    if (onlyObjects) {
        out.m_items = list;
        return out;
    }
    for (const auto item : list) {
        if (item.isObject())
            out.m_items.append(item);
    }
    return out;
}

ProcessEntry ProcessList::at(qsizetype i) const
{
    return readCheckedProcessEntry(m_items.at(i).toObject());
}

void ProcessList::append(const ProcessEntry &entry)
{
    m_items.append(entry.toJson());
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
    if (m_items == other.m_items)
        return true;
    if (size() != other.size())
        return false;
    for (qsizetype i = 0; i < size(); ++i) {
        if (!(at(i) == other.at(i)))
            return false;
    }
    return true;
}

AgentGap AgentGap::fromJson(const QJsonObject &json)
{
    return AgentGap{timeOrEpoch(json, L1("from")), timeOrEpoch(json, L1("to"))};
}

QJsonObject AgentGap::toJson() const
{
    return QJsonObject{{L1("from"), timeToText(from)}, {L1("to"), timeToText(to)}};
}

IosProtection IosProtection::fromJson(const QJsonObject &json)
{
    return IosProtection{isTrue(json, L1("screenTime")), optText(json, L1("auth")),
                         isTrue(json, L1("removalBlocked")), isTrue(json, L1("passcodeDone"))};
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

IosUsageDay IosUsageDay::fromJson(const QJsonObject &json)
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

QJsonObject IosUsageDay::toJson() const
{
    QJsonObject o{{L1("day"), day}};
    if (total)
        o.insert(L1("total"), *total);
    o.insert(L1("groups"), stringIntMapToJson(groups));
    return o;
}

UpdateRequestState UpdateRequestState::fromJson(const QJsonObject &json)
{
    return UpdateRequestState{textOrEmpty(json.value(L1("state"))), optText(json, L1("req")),
                              optText(json, L1("version")), optText(json, L1("err")), optTime(json, L1("at"))};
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

BlockedInstall BlockedInstall::fromJson(const QJsonObject &json)
{
    BlockedInstall b;
    const QJsonValue name = json.value(L1("name"));
    b.name = textOrEmpty(isAbsent(name) ? json.value(L1("id")) : name);
    b.id = optText(json, L1("id"));
    b.at = optTime(json, L1("at"));
    return b;
}

QJsonObject BlockedInstall::toJson() const
{
    QJsonObject o{{L1("name"), name}};
    putText(o, L1("id"), id);
    putTime(o, L1("at"), at);
    return o;
}

DeviceStatus DeviceStatus::fromJson(const QJsonObject &j)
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
    if (const QJsonValue gap = j.value(L1("agentGap")); gap.isObject())
        s.agentGap = AgentGap::fromJson(gap.toObject());
    s.features = textItems(listOrEmpty(j, L1("features")));
    s.power = optText(j, L1("power"));
    s.error = optText(j, L1("error"));
    s.model = optText(j, L1("model"));
    s.lastAutoOffAt = optTime(j, L1("lastAutoOffAt"));
    s.hardware = flagMap(j.value(L1("hw")));
    if (const QJsonValue p = j.value(L1("iosProtect")); p.isObject())
        s.iosProtection = IosProtection::fromJson(p.toObject());
    for (const auto item : listOrEmpty(j, L1("iosGroups"))) {
        if (!item.isObject())
            continue;
        const QJsonObject g = item.toObject();
        const QJsonValue id = g.value(L1("id"));
        if (id.isString())
            s.iosGroups.append(IosGroup{id.toString(), textOrEmpty(g.value(L1("name")))});
    }
    if (const QJsonValue u = j.value(L1("iosUsage")); u.isObject())
        s.iosUsage = IosUsageDay::fromJson(u.toObject());
    s.iosAllAppsUsage = iosAllApps(j);
    s.connected = optBool(j, L1("connected"));
    s.shotsState = optText(j, L1("shotsState"));
    if (const QJsonValue u = j.value(L1("upd")); u.isObject())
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

QJsonObject deviceStatusToJson(const DeviceStatus &status)
{
    return status.toJson();
}

QJsonObject processEntryToJson(const ProcessEntry &entry)
{
    return entry.toJson();
}
