#include "app/service/family_sync.h"

#include "app/service/api/route_call.h"
#include "app/service/api/family_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_reply.h"
#include "app/service/family_store.h"
#include "app/service/realtime_log.h"
#include "app/service/record_error.h"
#include "app/service/record_json.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"

#include <QJsonObject>
#include <QPointer>

using recordjson::Key;

namespace {

// The reply of a load as an object; a record error otherwise, read by the
// load's failure path.
const QJsonValue &rootOf(const QJsonValue &reply) { return reply; }
FlatJsonValue rootOf(const FlatJson &reply) { return reply.root(); }

template <typename Json>
auto loadedObject(const std::optional<Json> &reply, const char *what)
{
    if (!reply || !rootOf(*reply).isObject())
        throw RecordTypeError(QStringLiteral("%1 is not a JSON object").arg(QLatin1String(what)));
    return rootOf(*reply).toObject();
}

// The text a failed load leaves in loadError: what the parent is told of
// the failure, never the service's or the exception's own words.
QString failureText(const std::exception &e)
{
    if (const auto *failure = dynamic_cast<const ServiceFailure *>(&e))
        return serviceTexts().failure(*failure);
    return serviceTexts().failure(ServiceFailure::badReply(QString::fromUtf8(e.what())));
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
            [this] { requestInvitationsLoad(); });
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
    std::optional<FlatJson> reply;
    std::optional<QString> error;
    try {
        reply = co_await callRouteFlat(m_client, ServiceRoute::family);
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
    requestInvitationsLoad();
}

void FamilySync::requestFamilyLoad()
{
    requestCoalesced(m_pushedFamilyLoads, &FamilySync::loadFamily);
}

void FamilySync::requestInvitationsLoad()
{
    requestCoalesced(m_pushedInvitationLoads, &FamilySync::loadInvitations);
}

void FamilySync::requestCoalesced(Coalesced &loads, Load load)
{
    if (m_stopped)
        return;
    if (loads.running) {
        loads.queued = true;
        return;
    }
    startDetached(runCoalesced(loads, load));
}

QCoro::Task<> FamilySync::runCoalesced(Coalesced &loads, Load load)
{
    QPointer<FamilySync> guard(this);
    loads.running = true;
    do {
        loads.queued = false;
        co_await (this->*load)();
    } while (guard && !m_stopped && loads.queued);
    if (guard)
        loads.running = false;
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
