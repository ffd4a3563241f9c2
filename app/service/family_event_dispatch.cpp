#include "app/service/family_event_dispatch.h"

#include "app/service/app_state_store.h"
#include "app/service/detached_task.h"
#include "app/service/family_operations.h"
#include "app/service/realtime_log.h"
#include "app/service/realtime_socket.h"
#include "app/service/record_error.h"
#include "app/service/tv_link_flags.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace {

using Key = QLatin1StringView;

// A frame the dispatch cannot use: dropped with a warning, store untouched.
class BadFrame : public std::exception {
public:
    explicit BadFrame(const char *why) : m_why(why) {}
    const char *what() const noexcept override { return m_why; }

private:
    const char *m_why;
};

QString requiredTextMember(const QJsonObject &frame, Key key, const char *why)
{
    const QJsonValue v = frame.value(key);
    if (!v.isString())
        throw BadFrame(why);
    return v.toString();
}

QJsonObject requiredObjectMember(const QJsonObject &frame, Key key, const char *why)
{
    const QJsonValue v = frame.value(key);
    if (!v.isObject())
        throw BadFrame(why);
    return v.toObject();
}

// The text member, or none when it is missing or not a text ("stop").
std::optional<QString> textMember(const QJsonObject &frame, Key key)
{
    const QJsonValue v = frame.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

qsizetype indexOfDevice(const AppStateStore &store, const QString &id)
{
    const auto it = std::find_if(store.devices.cbegin(), store.devices.cend(),
                                 [&](const ChildDevice &d) { return d.id == id; });
    return it == store.devices.cend() ? -1 : qsizetype(it - store.devices.cbegin());
}

void onRemoved(AppStateStore &store, const QJsonObject &frame)
{
    const auto id = textMember(frame, Key("deviceId"));
    if (!id)
        return;
    store.removedDeviceIds.insert(*id);
    store.devices.removeIf([&](const ChildDevice &d) { return d.id == *id; });
    store.deviceLocations.remove(*id);
    if (store.selectedDeviceId == *id)
        store.selectedDeviceId.reset();
    store.notify();
}

void onDevice(AppStateStore &store, const QJsonObject &frame, const std::optional<QString> &familyId)
{
    const QJsonObject d = requiredObjectMember(frame, Key("device"), "\"device\" is not an object");
    const QString id = requiredTextMember(d, Key("id"), "device \"id\" is not a text");
    if (store.removedDeviceIds.contains(id))
        return; // a removed device never comes back through a push
    // Everything is read before anything is written.
    const QJsonValue location = d.value(Key("location"));
    std::optional<LocationFix> fix;
    if (location.isObject())
        fix = parseLocationFix(location.toObject());
    ChildDevice result = parseChildDevice(id, d);

    const qsizetype held = indexOfDevice(store, id);
    if (held >= 0) {
        // A push never moves a device between families or changes its sharing.
        const ChildDevice &old = store.devices.at(held);
        result.familyId = old.familyId;
        result.viewOnly = old.viewOnly;
        result.sharedBy = old.sharedBy;
    } else if (!familyId) {
        result.familyId = store.ownFamilyId;
    } else {
        const auto m = std::find_if(store.memberships.cbegin(), store.memberships.cend(),
                                    [&](const FamilyMembership &f) { return f.familyId == *familyId; });
        const bool found = m != store.memberships.cend();
        result.familyId = *familyId;
        result.viewOnly = found && m->role == MemberRole::view;
        result.sharedBy = found ? std::optional<QString>(accountDisplayLabel(*m)) : std::nullopt;
    }
    if (fix)
        store.deviceLocations.insert(id, *fix);
    else
        store.deviceLocations.remove(id);
    store.upsertDeviceInState(result);
}

void onStatus(AppStateStore &store, const QJsonObject &frame)
{
    const QString id = requiredTextMember(frame, Key("deviceId"), "status \"deviceId\" is not a text");
    const qsizetype held = indexOfDevice(store, id);
    if (held < 0)
        return;
    const QJsonObject s = requiredObjectMember(frame, Key("status"), "\"status\" is not an object");
    DeviceStatus status = parseDeviceStatus(s);
    const ChildDevice &old = store.devices.at(held);
    // The service leaves out an installed-apps list that has not changed
    // since the signature the device already holds.
    if (!s.contains(Key("installedApps"))) {
        const QJsonValue sig = s.value(Key("installedSig"));
        if (sig.isString() && old.status.installedSig && sig.toString() == *old.status.installedSig)
            status.installedApps = old.status.installedApps;
    }
    // The upsert of the held device with its new status, done in place:
    // `held` is the first device with this id.
    store.devices[held].status = std::move(status);
    store.notify();
}

void onLiveSession(AppStateStore &store, const QJsonObject &frame, const std::optional<QString> &familyId)
{
    if (familyId && frame.value(Key("op")) == QLatin1String("started")) {
        if (const auto sid = textMember(frame, Key("sid")))
            store.liveSessionFamilies.insert(*sid, *familyId);
    }
    Q_EMIT store.liveSessionFrames(frame);
}

void onLocation(AppStateStore &store, const QJsonObject &frame)
{
    const QString id = requiredTextMember(frame, Key("deviceId"), "location \"deviceId\" is not a text");
    const QJsonObject location = requiredObjectMember(frame, Key("location"), "\"location\" is not an object");
    store.deviceLocations.insert(id, parseLocationFix(location));
    store.notify();
}

void onChat(AppStateStore &store, const QJsonObject &frame)
{
    const QJsonObject m = requiredObjectMember(frame, Key("message"), "\"message\" is not an object");
    const DeviceChatMessage message = parseDeviceChatMessage(m);
    Q_EMIT store.chatMessages(message);
    if (message.fromChild && store.openChatDeviceId != message.deviceId) {
        store.unreadChatCounts[message.deviceId] += 1;
        store.notify();
    }
}

void onRequest(AppStateStore &store, const QJsonObject &frame)
{
    const QJsonObject r = requiredObjectMember(frame, Key("request"), "\"request\" is not an object");
    store.requests.prepend(parseChildRequest(r));
    store.notify();
}

void dispatchObject(AppStateStore &store, const QJsonObject &frame, const std::optional<QString> &familyId)
{
    const QJsonValue tv = frame.value(Key("t"));
    if (!tv.isString())
        return;
    const QString t = tv.toString();
    if (t == QLatin1String("status")) {
        onStatus(store, frame);
    } else if (t == QLatin1String("device")) {
        onDevice(store, frame, familyId);
    } else if (t == QLatin1String("removed")) {
        onRemoved(store, frame);
    } else if (t == QLatin1String("smartThings")) {
        const QJsonValue flags = frame.value(Key("smartThings"));
        const auto [linked, lost] = parseTvLinkState(flags);
        store.tvLinked = linked;
        store.tvLost = lost;
        store.tvAvailable = parseTvAvailable(flags);
        store.notify();
    } else if (t == QLatin1String("rc") || t == QLatin1String("rcLog")) {
        onLiveSession(store, frame, familyId);
    } else if (t == QLatin1String("shots")) {
        if (const auto id = textMember(frame, Key("deviceId")))
            Q_EMIT store.screenshotEvents(*id);
    } else if (t == QLatin1String("dial")) {
        if (textMember(frame, Key("deviceId")))
            Q_EMIT store.dialEvents(frame);
    } else if (t == QLatin1String("location")) {
        onLocation(store, frame);
    } else if (t == QLatin1String("gchat") || t == QLatin1String("groups") || t == QLatin1String("gcall")) {
        Q_EMIT store.groupEvents(frame);
    } else if (t == QLatin1String("chat")) {
        onChat(store, frame);
    } else if (t == QLatin1String("members") || t == QLatin1String("scope")) {
        store.familyChangeCount += 1;
        startDetached(loadFamily(store));
    } else if (t == QLatin1String("invitation")) {
        startDetached(loadFamilyInvitations(store));
    } else if (t == QLatin1String("request")) {
        onRequest(store, frame);
    }
    // Any other type is the service's to add; it is ignored.
}

} // namespace

void dispatchFamilyEvent(AppStateStore &store, const QString &frame, const std::optional<QString> &familyId)
{
    if (frame == QLatin1String("pong"))
        return;
    if (frame.size() > kRealtimeMessageLimit) {
        qCWarning(lcRealtime) << "dropped a realtime frame of" << frame.size() << "characters (limit"
                              << kRealtimeMessageLimit << ")";
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcRealtime) << "dropped a realtime frame that is not a JSON object";
        return;
    }
    const QJsonObject object = doc.object();
    try {
        dispatchObject(store, object, familyId);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "dropped a realtime" << object.value(Key("t")).toString() << "frame:" << e.what();
    }
}
