#include "app/service/family_operations.h"

#include "app/service/app_state_store.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/realtime_log.h"
#include "app/service/record_error.h"
#include "app/service/record_json.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"
#include "app/service/string_set.h"
#include "app/service/tv_link_flags.h"

#include <QJsonObject>
#include <QPointer>

using recordjson::Key;

namespace {

QJsonObject replyObject(const std::optional<QJsonValue> &reply, const char *what)
{
    if (!reply || !reply->isObject())
        throw RecordTypeError(QStringLiteral("%1 is not a JSON object").arg(QLatin1String(what)));
    return reply->toObject();
}

// A GET without body or query through the store's client.
QCoro::Task<std::optional<QJsonValue>> getJson(AppStateStore &store, QString path)
{
    return store.client.serviceCall(QStringLiteral("GET"), std::move(path), std::nullopt, std::nullopt);
}

// The text a failed load leaves in loadError.
QString failureText(const std::exception &e)
{
    if (const auto *failure = dynamic_cast<const ServiceFailure *>(&e))
        return failure->hasServiceMessage() ? failure->message : serviceTexts().failure(*failure);
    return serviceTexts().failure(ServiceFailure::badReply(QString::fromUtf8(e.what())));
}

// The devices of the family reply with their ids: a list of objects with
// an "id" text, or an object keyed by device id.
QList<std::pair<QString, QJsonObject>> deviceEntries(const QJsonObject &reply)
{
    QList<std::pair<QString, QJsonObject>> entries;
    const QJsonValue devices = reply.value(Key("devices"));
    if (devices.isObject()) {
        const QJsonObject byId = devices.toObject();
        for (auto it = byId.begin(); it != byId.end(); ++it) {
            if (!it.value().isObject())
                recordjson::throwType(Key("devices"), "an object of objects");
            entries.append({it.key(), it.value().toObject()});
        }
        return entries;
    }
    for (const QJsonValue &item : recordjson::listOrEmpty(devices, Key("devices"))) {
        if (!item.isObject())
            recordjson::throwType(Key("devices"), "a list of objects");
        const QJsonObject device = item.toObject();
        entries.append({recordjson::requiredText(device, Key("id")), device});
    }
    return entries;
}

template <typename Record, typename Parse>
QList<Record> parseObjectList(const QJsonObject &reply, Key key, Parse parse)
{
    QList<Record> out;
    for (const QJsonValue &item : recordjson::listOrEmpty(reply, key)) {
        if (!item.isObject())
            recordjson::throwType(key, "a list of objects");
        out.append(parse(item.toObject()));
    }
    return out;
}

// Writes the family reply into the store field by field; a field is
// assigned only once it has been read in full, so a failure leaves it and
// every later field as they were.
void applyFamilyReply(AppStateStore &store, const QJsonObject &reply)
{
    const QJsonValue role = reply.value(Key("role"));
    store.role = role == QLatin1String("view") ? MemberRole::view
        : role == QLatin1String("full")        ? MemberRole::full
                                               : MemberRole::owner;
    store.permissions = parseStringSet(reply.value(Key("perms")));
    store.ownFamilyId = recordjson::optText(reply, Key("familyId"));
    store.memberships = parseObjectList<FamilyMembership>(reply, Key("shared"), parseFamilyMembership);
    store.mapTiles = recordjson::optText(reply, Key("mapTiles"));
    const QJsonValue tv = reply.value(Key("smartThings"));
    const auto [linked, lost] = parseTvLinkState(tv);
    store.tvLinked = linked;
    store.tvLost = lost;
    store.tvAvailable = parseTvAvailable(tv);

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
    for (const auto &[id, device] : entries) {
        if (!store.removedDeviceIds.contains(id))
            devices.append(parseChildDevice(id, device));
    }
    store.devices = std::move(devices);
    store.requests = parseObjectList<ChildRequest>(reply, Key("pendingRequests"), parseChildRequest);
}

} // namespace

QCoro::Task<> loadFamily(AppStateStore &store)
{
    QPointer<AppStateStore> guard(&store);
    try {
        const auto reply = co_await getJson(store, QStringLiteral("/v1/family"));
        if (!guard)
            co_return;
        applyFamilyReply(store, replyObject(reply, "the family reply"));
        store.loadError.reset();
    } catch (const std::exception &e) {
        if (!guard)
            co_return;
        store.loadError = failureText(e);
        qCWarning(lcRealtime) << "family load failed";
    }
    store.loading = false;
    store.notify();
    if (!guard || store.isDisposed())
        co_return;
    co_await connectFamilyRealtime(store);
    if (!guard || store.isDisposed())
        co_return;
    syncSharedFamilySockets(store);
    startDetached(loadFamilyInvitations(store));
}

QCoro::Task<> loadFamilyInvitations(AppStateStore &store)
{
    QPointer<AppStateStore> guard(&store);
    try {
        const auto reply =
            co_await getJson(store, QStringLiteral("/v1/family/invitations"));
        if (!guard)
            co_return;
        store.invitations = parseObjectList<FamilyInvitation>(replyObject(reply, "the invitations reply"),
                                                              Key("invitations"), parseFamilyInvitation);
        store.notify();
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "invitation load failed:" << e.what();
    }
}

QCoro::Task<> refreshFamily(AppStateStore &store)
{
    const RealtimeTimings &timings = store.realtimeTimings;
    if (store.ownFamilySocket
        && timings.longerThan(store.lastOwnMessageAt, timings.now(), RealtimeTimings::staleOwnSocketSeconds))
        co_await reconnectRealtime(store);
    else
        co_await loadFamily(store);
}

QCoro::Task<QJsonArray> loadFamilyMembers(AppStateStore &store)
{
    QPointer<AppStateStore> guard(&store);
    const auto reply = co_await getJson(store, QStringLiteral("/v1/family/members"));
    const QJsonObject members = replyObject(reply, "the members reply");
    auto pending = parseObjectList<FamilyInvitation>(members, Key("pending"), parseFamilyInvitation);
    auto shared = parseObjectList<FamilyMembership>(members, Key("shared"), parseFamilyMembership);
    QJsonArray list = recordjson::listOrEmpty(members, Key("members"));
    if (guard) {
        store.pendingInvitations = std::move(pending);
        store.sharedMemberships = std::move(shared);
        store.notify();
    }
    co_return list;
}

QCoro::Task<> resetFamilyConnection(AppStateStore &store)
{
    resetOwnFamilySocket(store);
    closeSharedFamilySockets(store);
    store.selectedDeviceId.reset();
    store.loading = true;
    QPointer<AppStateStore> guard(&store);
    store.notify();
    if (guard)
        co_await loadFamily(store);
}
