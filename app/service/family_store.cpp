#include "app/service/family_store.h"

#include "app/service/realtime_log.h"

#include <QMetaMethod>

#include <algorithm>

namespace {

void pruneUnread(FamilyState &state)
{
    for (auto it = state.unreadChatCounts.begin(); it != state.unreadChatCounts.end();) {
        if (state.deviceIndex(it.key()) < 0)
            it = state.unreadChatCounts.erase(it);
        else
            ++it;
    }
}

} // namespace

FamilyStore::FamilyStore(QObject *parent)
    : QObject(parent)
{
}

FamilyStore::~FamilyStore() = default;

bool FamilyStore::hasObservers() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&FamilyStore::changed));
}

void FamilyStore::noteLocationWrite(const QString &deviceId)
{
    m_locationRevisions.insert(deviceId, ++m_lastLocationRevision);
}

void FamilyStore::keepNewestRequests()
{
    QList<ChildRequest> &requests = m_state.requests;
    if (requests.size() > maxRequests) {
        qCWarning(lcRealtime) << "dropping" << requests.size() - maxRequests << "oldest requests of" << requests.size();
        requests.resize(maxRequests);
    }
    m_requestIds.clear();
    for (const ChildRequest &r : std::as_const(requests))
        m_requestIds.insert(r.id);
}

void FamilyStore::rememberRemoved(const QString &deviceId)
{
    if (m_state.removedDeviceIds.contains(deviceId))
        return;
    m_state.removedDeviceIds.insert(deviceId);
    m_removedOrder.append(deviceId);
    if (m_removedOrder.size() > maxRemembered)
        m_state.removedDeviceIds.remove(m_removedOrder.takeFirst());
}

void FamilyStore::publish(const FamilyChange &what)
{
    if (!what.isEmpty())
        Q_EMIT changed(what);
}

bool FamilyStore::deviceInFamily(const ChildDevice &device, const std::optional<QString> &source) const
{
    if (source)
        return device.familyId == *source;
    // The own family's socket: every device not known to be another family's.
    return !device.familyId || !m_state.ownFamilyId || *device.familyId == *m_state.ownFamilyId;
}

const ChildDevice *FamilyStore::heldInFamily(const QString &deviceId, const std::optional<QString> &source) const
{
    const ChildDevice *held = m_state.device(deviceId);
    return held && deviceInFamily(*held, source) ? held : nullptr;
}

void FamilyStore::applyFamilyLoad(const FamilyState &loaded, const std::optional<QString> &error)
{
    m_state.role = loaded.role;
    m_state.permissions = loaded.permissions;
    m_state.ownFamilyId = loaded.ownFamilyId;
    m_state.memberships = loaded.memberships;
    m_state.mapTiles = loaded.mapTiles;
    m_state.tvLinked = loaded.tvLinked;
    m_state.tvLost = loaded.tvLost;
    m_state.tvAvailable = loaded.tvAvailable;
    m_state.deviceLocations = loaded.deviceLocations;
    m_state.devices = loaded.devices;
    m_state.requests = loaded.requests;
    keepNewestRequests();
    const QSet<QString> &removed = m_state.removedDeviceIds;
    m_state.devices.removeIf([&](const ChildDevice &d) { return removed.contains(d.id); });
    for (const QString &id : removed)
        m_state.deviceLocations.remove(id);
    pruneUnread(m_state);
    for (auto it = m_state.deviceLocations.cbegin(); it != m_state.deviceLocations.cend(); ++it)
        noteLocationWrite(it.key());
    m_state.loadError = error;
    m_state.loading = false;
    publish(FamilyChange::everything());
}

void FamilyStore::startLoading()
{
    m_state.selectedDeviceId.reset();
    m_state.loadError.reset();
    m_state.loading = true;
    FamilyChange c;
    c.family = c.selection = true;
    publish(c);
}

void FamilyStore::setLoadError(const std::optional<QString> &error)
{
    if (m_state.loadError == error)
        return;
    m_state.loadError = error;
    publish(FamilyChange{.family = true});
}

void FamilyStore::replaceInvitations(QList<FamilyInvitation> invitations)
{
    m_state.invitations = std::move(invitations);
    publish(FamilyChange{.invitations = true});
}

void FamilyStore::removeInvitation(const QString &invitationId)
{
    m_state.invitations.removeIf([&](const FamilyInvitation &i) { return i.id == invitationId; });
    publish(FamilyChange{.invitations = true});
}

void FamilyStore::applyMembers(QList<FamilyInvitation> pending, QList<FamilyMembership> shared)
{
    m_state.pendingInvitations = std::move(pending);
    m_state.sharedMemberships = std::move(shared);
    publish(FamilyChange{.invitations = true, .members = true});
}

void FamilyStore::upsertDevice(const ChildDevice &device, bool forgetLocation)
{
    const qsizetype i = m_state.deviceIndex(device.id);
    FamilyChange c;
    c.devices.insert(device.id);
    if (forgetLocation && m_state.deviceLocations.remove(device.id) > 0) {
        noteLocationWrite(device.id);
        c.locations = true;
    }
    if (i >= 0) {
        m_state.devices[i] = device;
    } else {
        m_state.devices.append(device);
        c.deviceList = true;
    }
    publish(c);
}

void FamilyStore::replaceDevices(QList<ChildDevice> devices)
{
    const QSet<QString> &removed = m_state.removedDeviceIds;
    devices.removeIf([&](const ChildDevice &d) { return removed.contains(d.id); });
    m_state.devices = std::move(devices);
    pruneUnread(m_state);
    FamilyChange c;
    c.deviceList = true;
    for (const ChildDevice &d : std::as_const(m_state.devices))
        c.devices.insert(d.id);
    c.chats = true;
    publish(c);
}

void FamilyStore::removeDevice(const QString &deviceId)
{
    rememberRemoved(deviceId);
    m_state.devices.removeIf([&](const ChildDevice &d) { return d.id == deviceId; });
    m_state.deviceLocations.remove(deviceId);
    m_state.unreadChatCounts.remove(deviceId);
    FamilyChange c;
    c.devices.insert(deviceId);
    c.deviceList = c.locations = true;
    if (m_state.selectedDeviceId == deviceId) {
        m_state.selectedDeviceId.reset();
        c.selection = true;
    }
    publish(c);
}

void FamilyStore::restoreDevice(const ChildDevice &device, qsizetype index, const std::optional<LocationFix> &fix,
                                bool select)
{
    m_state.removedDeviceIds.remove(device.id);
    m_removedOrder.removeOne(device.id);
    FamilyChange c;
    c.devices.insert(device.id);
    if (m_state.deviceIndex(device.id) < 0) {
        const qsizetype size = m_state.devices.size();
        m_state.devices.insert(index < 0 ? size : std::clamp<qsizetype>(index, 0, size), device);
        c.deviceList = true;
    }
    if (fix) {
        m_state.deviceLocations.insert(device.id, *fix);
        noteLocationWrite(device.id);
        c.locations = true;
    }
    if (select) {
        m_state.selectedDeviceId = device.id;
        c.selection = true;
    }
    publish(c);
}

void FamilyStore::selectDevice(const std::optional<QString> &deviceId)
{
    m_state.selectedDeviceId = deviceId;
    publish(FamilyChange{.selection = true});
}

void FamilyStore::setDeviceLocation(const QString &deviceId, const std::optional<LocationFix> &fix)
{
    if (fix)
        m_state.deviceLocations.insert(deviceId, *fix);
    else
        m_state.deviceLocations.remove(deviceId);
    noteLocationWrite(deviceId);
    publish(FamilyChange{.locations = true});
}

void FamilyStore::replaceLocations(QHash<QString, LocationFix> locations)
{
    m_state.deviceLocations = std::move(locations);
    for (auto it = m_state.deviceLocations.cbegin(); it != m_state.deviceLocations.cend(); ++it)
        noteLocationWrite(it.key());
    publish(FamilyChange{.locations = true});
}

void FamilyStore::removeRequest(const QString &requestId)
{
    if (m_requestIds.remove(requestId))
        m_state.requests.removeIf([&](const ChildRequest &r) { return r.id == requestId; });
    publish(FamilyChange{.requests = true});
}

void FamilyStore::setOpenChatDevice(const std::optional<QString> &deviceId)
{
    m_state.openChatDeviceId = deviceId;
    publish(FamilyChange{.chats = true});
}

void FamilyStore::clearUnreadChat(const QString &deviceId)
{
    if (m_state.unreadChatCounts.remove(deviceId))
        publish(FamilyChange{.chats = true});
}

void FamilyStore::setPairingCode(const QString &key, const PairingCode &code)
{
    m_state.pairingCodes.insert(key, code);
    publish(FamilyChange{.pairing = true});
}

void FamilyStore::removePairingCode(const QString &key)
{
    if (m_state.pairingCodes.remove(key))
        publish(FamilyChange{.pairing = true});
}

void FamilyStore::clearPairingCodes()
{
    if (m_state.pairingCodes.isEmpty())
        return;
    m_state.pairingCodes.clear();
    publish(FamilyChange{.pairing = true});
}

void FamilyStore::setTvLink(bool linked, bool lost, bool available)
{
    m_state.tvLinked = linked;
    m_state.tvLost = lost;
    m_state.tvAvailable = available;
    publish(FamilyChange{.tv = true});
}

void FamilyStore::tick()
{
    publish(FamilyChange{.clock = true});
}

void FamilyStore::applyDevicePush(const DevicePushEvent &event)
{
    const QString &id = event.device.id;
    if (m_state.removedDeviceIds.contains(id))
        return; // a removed device never comes back through a push
    ChildDevice result = event.device;
    if (const ChildDevice *held = m_state.device(id)) {
        if (!deviceInFamily(*held, event.family))
            return; // another family's device
        // A push never moves a device between families or changes its sharing.
        result.familyId = held->familyId;
        result.viewOnly = held->viewOnly;
        result.sharedBy = held->sharedBy;
    } else if (!event.family) {
        result.familyId = m_state.ownFamilyId;
    } else {
        const auto m = std::find_if(m_state.memberships.cbegin(), m_state.memberships.cend(),
                                    [&](const FamilyMembership &f) { return f.familyId == *event.family; });
        const bool found = m != m_state.memberships.cend();
        result.familyId = *event.family;
        result.viewOnly = found && m->role == MemberRole::view;
        result.sharedBy = found ? std::optional<QString>(accountDisplayLabel(*m)) : std::nullopt;
    }
    if (event.location)
        m_state.deviceLocations.insert(id, *event.location);
    else
        m_state.deviceLocations.remove(id);
    noteLocationWrite(id);
    const qsizetype i = m_state.deviceIndex(id);
    FamilyChange c;
    c.devices.insert(id);
    c.locations = true;
    if (i >= 0) {
        m_state.devices[i] = std::move(result);
    } else {
        m_state.devices.append(std::move(result));
        c.deviceList = true;
    }
    publish(c);
}

void FamilyStore::applyDeviceRemoved(const DeviceRemovedEvent &event)
{
    if (!heldInFamily(event.deviceId, event.family))
        return;
    removeDevice(event.deviceId);
}

void FamilyStore::applyDeviceStatus(const DeviceStatusEvent &event)
{
    const qsizetype held = m_state.deviceIndex(event.deviceId);
    if (held < 0 || !deviceInFamily(m_state.devices.at(held), event.family))
        return;
    ChildDevice &device = m_state.devices[held];
    DeviceStatus status = event.status;
    // The service leaves out an installed-apps list that has not changed
    // since the signature the device already holds.
    if (!event.installedAppsSent && event.installedSig && device.status.installedSig
        && *event.installedSig == *device.status.installedSig)
        status.installedApps = device.status.installedApps;
    device.status = std::move(status);
    FamilyChange c;
    c.devices.insert(event.deviceId);
    publish(c);
}

void FamilyStore::applyLocation(const LocationEvent &event)
{
    if (!heldInFamily(event.deviceId, event.family))
        return;
    m_state.deviceLocations.insert(event.deviceId, event.fix);
    noteLocationWrite(event.deviceId);
    publish(FamilyChange{.locations = true});
}

void FamilyStore::applyTvLink(const TvLinkEvent &event)
{
    // The smart-TV link is the own family's: a shared family's socket does
    // not speak for it.
    if (event.family)
        return;
    setTvLink(event.linked, event.lost, event.available);
}

void FamilyStore::applyRequest(const RequestEvent &event)
{
    const ChildDevice *held = m_state.device(event.request.deviceId);
    if (held && !deviceInFamily(*held, event.family))
        return; // a request for another family's device
    const QString &id = event.request.id;
    if (m_requestIds.contains(id))
        m_state.requests.removeIf([&](const ChildRequest &r) { return r.id == id; });
    else
        m_requestIds.insert(id);
    m_state.requests.prepend(event.request);
    if (m_state.requests.size() > maxRequests) {
        m_requestIds.remove(m_state.requests.takeLast().id);
        // One line for the first drop and one for every thousandth after
        // it: a flood does not flood the log too.
        if (m_droppedRequests++ % 1000 == 0)
            qCWarning(lcRealtime) << "request list full:" << m_droppedRequests << "oldest requests dropped";
    }
    publish(FamilyChange{.requests = true});
}

void FamilyStore::applyChatMessage(const ChatMessageEvent &event)
{
    const DeviceChatMessage &message = event.message;
    if (!heldInFamily(message.deviceId, event.family))
        return;
    if (message.fromChild && m_state.openChatDeviceId != message.deviceId) {
        m_state.unreadChatCounts[message.deviceId] += 1;
        publish(FamilyChange{.chats = true});
    }
    Q_EMIT chatMessages(message);
}

void FamilyStore::applyLiveSession(const LiveSessionEvent &event)
{
    // Which shared family serves a session, for the frames sent back.
    if (event.family && event.op == QLatin1String("started") && event.sid)
        m_state.liveSessionFamilies.insert(*event.sid, *event.family);
}

void FamilyStore::noteFamilyChange()
{
    m_state.familyChangeCount += 1;
}
