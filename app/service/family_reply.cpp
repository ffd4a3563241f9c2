#include "app/service/family_reply.h"

#include "app/service/json_reader.h"
#include "app/service/string_set.h"
#include "app/service/tv_link_flags.h"

using recordjson::Key;

namespace {

// The devices of the family reply with their ids.
QList<std::pair<QString, FlatJsonObject>> deviceEntries(const FlatJsonObject &reply)
{
    QList<std::pair<QString, FlatJsonObject>> entries;
    const FlatJsonValue devices = reply.value(Key("devices"));
    if (recordjson::isAbsent(devices))
        recordjson::throwMissing(Key("devices"));
    if (devices.isObject()) {
        const FlatJsonObject byId = devices.toObject();
        entries.reserve(byId.size());
        for (auto it = byId.begin(); it != byId.end(); ++it) {
            if (!it.value().isObject())
                recordjson::throwType(Key("devices"), "an object of objects");
            entries.append({it.key(), it.value().toObject()});
        }
        return entries;
    }
    const FlatJsonArray list = recordjson::listOrEmpty(devices, Key("devices"));
    entries.reserve(list.size());
    for (const FlatJsonValue item : list) {
        if (!item.isObject())
            recordjson::throwType(Key("devices"), "a list of objects");
        const FlatJsonObject device = item.toObject();
        entries.append({recordjson::requiredText(device, Key("id")), device});
    }
    return entries;
}

} // namespace

void readFamilyDevices(FamilyState &store, const FlatJsonObject &reply)
{
    store.deviceLocations.clear();
    const auto entries = deviceEntries(reply);
    QHash<QString, LocationFix> locations;
    for (const auto &[id, device] : entries) {
        if (store.removedDeviceIds.contains(id))
            continue;
        if (const auto location = recordjson::optObject(device, Key("location")))
            locations.insert(id, parseLocationFix(*location));
    }
    store.deviceLocations = std::move(locations);
    QList<ChildDevice> devices;
    devices.reserve(entries.size());
    for (const auto &[id, device] : entries) {
        if (!store.removedDeviceIds.contains(id))
            devices.append(ChildDevice::fromJson(id, device));
    }
    store.devices = std::move(devices);
}

void readFamilyReply(FamilyState &store, const FlatJsonObject &reply)
{
    const FlatJsonValue role = reply.value(Key("role"));
    store.role = role.textEquals(Key("view")) ? MemberRole::view
        : role.textEquals(Key("full"))        ? MemberRole::full
                                              : MemberRole::owner;
    store.permissions = parseStringSet(toQJson(reply.value(Key("perms"))));
    store.ownFamilyId = recordjson::optText(reply, Key("familyId"));
    store.memberships = parseObjectList<FamilyMembership>(
        reply, Key("shared"), [](const FlatJsonObject &o) { return parseFamilyMembership(toQJson(o)); });
    store.mapTiles = recordjson::optText(reply, Key("mapTiles"));
    const QJsonValue tv = toQJson(reply.value(Key("smartThings")));
    const auto [linked, lost] = parseTvLinkState(tv);
    store.tvLinked = linked;
    store.tvLost = lost;
    store.tvAvailable = parseTvAvailable(tv);

    readFamilyDevices(store, reply);
    if (recordjson::isAbsent(reply.value(Key("pendingRequests"))))
        recordjson::throwMissing(Key("pendingRequests"));
    store.requests = parseObjectList<ChildRequest>(
        reply, Key("pendingRequests"), [](const FlatJsonObject &o) { return parseChildRequest(toQJson(o)); });
}
