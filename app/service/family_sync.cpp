#include "app/service/family_sync.h"

#include "app/service/api/route_call.h"
#include "app/service/api/family_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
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

// The reply of a load as an object; a record error otherwise, read by the
// load's failure path.
QJsonObject loadedObject(const std::optional<QJsonValue> &reply, const char *what)
{
    if (!reply || !reply->isObject())
        throw RecordTypeError(QStringLiteral("%1 is not a JSON object").arg(QLatin1String(what)));
    return reply->toObject();
}

// The text a failed load leaves in loadError: what the parent is told of
// the failure, never the service's or the exception's own words.
QString failureText(const std::exception &e)
{
    if (const auto *failure = dynamic_cast<const ServiceFailure *>(&e))
        return serviceTexts().failure(*failure);
    return serviceTexts().failure(ServiceFailure::badReply(QString::fromUtf8(e.what())));
}

// The devices of the family reply with their ids: a list of objects with
// an "id" text, or an object keyed by device id.
QList<std::pair<QString, QJsonObject>> deviceEntries(const QJsonObject &reply)
{
    QList<std::pair<QString, QJsonObject>> entries;
    const QJsonValue devices = reply.value(Key("devices"));
    if (recordjson::isAbsent(devices))
        recordjson::throwMissing(Key("devices"));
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

// Reads the family reply into `store` field by field; a field is
// assigned only once it has been read in full, so a failure leaves it and
// every later field as they were.
void readFamilyReply(FamilyState &store, const QJsonObject &reply)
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

    // The old positions go before the devices are read: a reply without
    // its device list leaves none.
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
    for (const auto &[id, device] : entries) {
        if (!store.removedDeviceIds.contains(id))
            devices.append(parseChildDevice(id, device));
    }
    store.devices = std::move(devices);
    if (recordjson::isAbsent(reply.value(Key("pendingRequests"))))
        recordjson::throwMissing(Key("pendingRequests"));
    store.requests = parseObjectList<ChildRequest>(reply, Key("pendingRequests"), parseChildRequest);
}

} // namespace

FamilySync::FamilySync(ServiceClient &client, FamilyStore &store, FamilyRealtimeChannel &channel, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_store(store)
    , m_channel(channel)
{
    connect(&channel, &FamilyRealtimeChannel::deviceStatus, &store, &FamilyStore::applyDeviceStatus);
    connect(&channel, &FamilyRealtimeChannel::devicePushed, &store, &FamilyStore::applyDevicePush);
    connect(&channel, &FamilyRealtimeChannel::deviceRemoved, &store, &FamilyStore::applyDeviceRemoved);
    connect(&channel, &FamilyRealtimeChannel::location, &store, &FamilyStore::applyLocation);
    connect(&channel, &FamilyRealtimeChannel::tvLink, &store, &FamilyStore::applyTvLink);
    connect(&channel, &FamilyRealtimeChannel::request, &store, &FamilyStore::applyRequest);
    connect(&channel, &FamilyRealtimeChannel::chatMessage, &store, &FamilyStore::applyChatMessage);
    connect(&channel, &FamilyRealtimeChannel::liveSession, &store, &FamilyStore::applyLiveSession);
    connect(&channel, &FamilyRealtimeChannel::keepAliveTick, &store, &FamilyStore::tick);
    connect(&channel, &FamilyRealtimeChannel::membershipChanged, this, [this] {
        m_store.noteFamilyChange();
        requestFamilyLoad();
    });
    connect(&channel, &FamilyRealtimeChannel::invitationsChanged, this,
            [this] { startDetached(loadInvitations()); });
    channel.setFamilyLoader([this] { return loadFamily(); });
}

FamilySync::~FamilySync()
{
    stop();
}

void FamilySync::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    ++m_loadGeneration; // a load under way no longer writes
    m_channel.setFamilyLoader(nullptr);
    disconnect(&m_channel, nullptr, this, nullptr);
    disconnect(&m_channel, nullptr, &m_store, nullptr);
}

QCoro::Task<> FamilySync::loadFamily()
{
    if (m_stopped)
        co_return;
    QPointer<FamilySync> guard(this);
    const int generation = ++m_loadGeneration;
    std::optional<QJsonValue> reply;
    std::optional<QString> error;
    try {
        reply = co_await callRoute(m_client, ServiceRoute::family);
    } catch (const std::exception &e) {
        error = failureText(e);
    }
    if (!guard || generation != m_loadGeneration)
        co_return; // a newer load has started: its reply counts
    // Read over the state as it is now, so that what the reply cannot give
    // stays as pushes left it.
    FamilyState loaded = m_store.state();
    if (!error) {
        try {
            readFamilyReply(loaded, loadedObject(reply, "the family reply"));
        } catch (const std::exception &e) {
            error = failureText(e);
        }
    }
    if (error)
        qCWarning(lcRealtime) << "family load failed";
    m_store.applyFamilyLoad(loaded, error);
    if (!guard || m_stopped)
        co_return;
    co_await m_channel.connectOwn();
    if (!guard || m_stopped)
        co_return;
    m_channel.syncShared(m_store.state().sharedFamilyIds());
    startDetached(loadInvitations());
}

void FamilySync::requestFamilyLoad()
{
    if (m_stopped)
        return;
    if (m_pushedLoadRunning) {
        m_pushedLoadQueued = true;
        return;
    }
    startDetached(runPushedLoads());
}

QCoro::Task<> FamilySync::runPushedLoads()
{
    QPointer<FamilySync> guard(this);
    m_pushedLoadRunning = true;
    do {
        m_pushedLoadQueued = false;
        co_await loadFamily();
    } while (guard && !m_stopped && m_pushedLoadQueued);
    if (guard)
        m_pushedLoadRunning = false;
}

QCoro::Task<> FamilySync::loadInvitations()
{
    if (m_stopped)
        co_return;
    QPointer<FamilySync> guard(this);
    try {
        const auto reply = co_await callRoute(m_client, ServiceRoute::familyInvitations);
        if (!guard || m_stopped)
            co_return;
        m_store.replaceInvitations(parseObjectList<FamilyInvitation>(loadedObject(reply, "the invitations reply"),
                                                                     Key("invitations"), parseFamilyInvitation));
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "invitation load failed:" << e.what();
    }
}

QCoro::Task<> FamilySync::refresh()
{
    const RealtimeTimings &timings = m_channel.timings();
    if (m_channel.ownSocket()
        && timings.longerThan(m_channel.lastOwnMessageAt(), timings.now(), RealtimeTimings::staleOwnSocketSeconds))
        co_await m_channel.reconnect();
    else
        co_await loadFamily();
}

QCoro::Task<QList<FamilyMember>> FamilySync::loadMembers()
{
    QPointer<FamilySync> guard(this);
    const FamilyApi api(m_client);
    FamilyMembersReply reply = co_await api.members();
    if (guard && !m_stopped)
        m_store.applyMembers(std::move(reply.pending), std::move(reply.shared));
    co_return reply.members;
}

QCoro::Task<> FamilySync::resetFamilyConnection()
{
    m_channel.resetOwn();
    m_channel.closeAllShared();
    QPointer<FamilySync> guard(this);
    m_store.startLoading();
    if (guard)
        co_await loadFamily();
}
