#include "app/service/family_event_dispatch.h"

#include "app/service/json_reader.h"
#include "app/service/realtime_log.h"
#include "app/service/realtime_socket.h"
#include "app/service/record_error.h"
#include "app/service/tv_link_flags.h"

#include <QJsonArray>
#include <QJsonObject>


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

template <typename Object>
QString requiredTextMember(const Object &frame, Key key, const char *why)
{
    const auto v = frame.value(key);
    if (!v.isString())
        throw BadFrame(why);
    return v.toString();
}

template <typename Object>
Object requiredObjectMember(const Object &frame, Key key, const char *why)
{
    const auto v = frame.value(key);
    if (!v.isObject())
        throw BadFrame(why);
    return v.toObject();
}

// The text member, or none when it is missing or not a text ("stop").
template <typename Object>
std::optional<QString> textMember(const Object &frame, Key key)
{
    const auto v = frame.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

using Family = std::optional<QString>;

std::optional<QDateTime> timeMember(const QJsonObject &frame, Key key)
{
    const QJsonValue v = frame.value(key);
    if (!v.isString())
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    return at.isValid() ? std::optional<QDateTime>(at) : std::nullopt;
}

RealtimeEvent onDevice(const FlatJsonObject &frame, const Family &family)
{
    const FlatJsonObject d = requiredObjectMember(frame, Key("device"), "\"device\" is not an object");
    const QString id = requiredTextMember(d, Key("id"), "device \"id\" is not a text");
    DevicePushEvent event{family, {}, std::nullopt};
    const FlatJsonValue location = d.value(Key("location"));
    if (location.isObject())
        event.location = parseLocationFix(location.toObject());
    event.device = ChildDevice::fromJson(id, d);
    return event;
}

RealtimeEvent onStatus(const FlatJsonObject &frame, const Family &family)
{
    DeviceStatusEvent event;
    event.family = family;
    event.deviceId = requiredTextMember(frame, Key("deviceId"), "status \"deviceId\" is not a text");
    const FlatJsonObject s = requiredObjectMember(frame, Key("status"), "\"status\" is not an object");
    event.status = DeviceStatus::fromJson(s);
    event.installedAppsSent = s.contains(Key("installedApps"));
    event.installedSig = textMember(s, Key("installedSig"));
    return event;
}

RealtimeEvent onLiveSession(const QJsonObject &frame, const Family &family, bool log)
{
    LiveSessionEvent event;
    event.family = family;
    event.log = log;
    event.op = textMember(frame, Key("op")).value_or(QString());
    event.sid = textMember(frame, Key("sid"));
    event.deviceId = textMember(frame, Key("deviceId"));
    event.kind = textMember(frame, Key("kind"));
    if (const QJsonValue ice = frame.value(Key("ice")); ice.isArray())
        event.ice = ice.toArray().toVariantList();
    if (const QJsonValue code = frame.value(Key("code")); code.isDouble() && code.toDouble() == double(code.toInt()))
        event.code = code.toInt();
    if (const QJsonValue data = frame.value(Key("data")); data.isObject())
        event.data = data.toObject().toVariantMap();
    event.reason = textMember(frame, Key("reason"));
    return event;
}

RealtimeEvent onDial(const QJsonObject &frame, const Family &family, QString deviceId)
{
    DialEvent event;
    event.family = family;
    event.deviceId = std::move(deviceId);
    event.op = textMember(frame, Key("op")).value_or(QString());
    event.ringId = textMember(frame, Key("id"));
    event.at = timeMember(frame, Key("at"));
    event.video = frame.value(Key("video")) != QJsonValue(false);
    return event;
}

RealtimeEvent onGroupCall(const QJsonObject &frame, const Family &family)
{
    GroupCallEvent event;
    event.family = family;
    event.op = textMember(frame, Key("op")).value_or(QString());
    const QJsonValue gid = frame.value(Key("groupId"));
    event.groupId = gid.isDouble() ? QString::number(gid.toInteger()) : gid.toString();
    event.callId = textMember(frame, Key("callId"));
    event.by = textMember(frame, Key("by")).value_or(QString());
    event.video = frame.value(Key("video")) != QJsonValue(false);
    event.at = timeMember(frame, Key("at"));
    return event;
}

RealtimeEvent onLocation(const QJsonObject &frame, const Family &family)
{
    const QString id = requiredTextMember(frame, Key("deviceId"), "location \"deviceId\" is not a text");
    const QJsonObject location = requiredObjectMember(frame, Key("location"), "\"location\" is not an object");
    return LocationEvent{family, id, parseLocationFix(location)};
}

RealtimeEvent onChat(const QJsonObject &frame, const Family &family)
{
    const QJsonObject m = requiredObjectMember(frame, Key("message"), "\"message\" is not an object");
    return ChatMessageEvent{family, parseDeviceChatMessage(m)};
}

RealtimeEvent onRequest(const FlatJsonObject &frame, const Family &family)
{
    const FlatJsonObject r = requiredObjectMember(frame, Key("request"), "\"request\" is not an object");
    return RequestEvent{family, ChildRequest::fromJson(r)};
}

std::optional<RealtimeEvent> parseObject(const QJsonObject &frame, const Family &family)
{
    const QJsonValue tv = frame.value(Key("t"));
    if (!tv.isString())
        return std::nullopt;
    const QString t = tv.toString();
    if (t == QLatin1String("removed")) {
        if (const auto id = textMember(frame, Key("deviceId")))
            return DeviceRemovedEvent{family, *id};
        return std::nullopt;
    }
    if (t == QLatin1String("smartThings")) {
        const QJsonValue flags = frame.value(Key("smartThings"));
        const auto [linked, lost] = parseTvLinkState(flags);
        return TvLinkEvent{family, linked, lost, parseTvAvailable(flags)};
    }
    if (t == QLatin1String("rc") || t == QLatin1String("rcLog"))
        return onLiveSession(frame, family, t == QLatin1String("rcLog"));
    if (t == QLatin1String("shots")) {
        if (const auto id = textMember(frame, Key("deviceId")))
            return ScreenshotEvent{family, *id};
        return std::nullopt;
    }
    if (t == QLatin1String("dial")) {
        if (auto id = textMember(frame, Key("deviceId")))
            return onDial(frame, family, std::move(*id));
        // A ring's end names only the ring: the screens match it by "id".
        if (textMember(frame, Key("op")) == QStringLiteral("end") && textMember(frame, Key("id")))
            return onDial(frame, family, QString());
        return std::nullopt;
    }
    if (t == QLatin1String("location"))
        return onLocation(frame, family);
    if (t == QLatin1String("gcall"))
        return onGroupCall(frame, family);
    if (t == QLatin1String("groups"))
        return GroupsChangedEvent{family};
    if (t == QLatin1String("gchat")) {
        const QJsonValue m = frame.value(Key("message"));
        if (!m.isObject())
            return std::nullopt;
        return GroupChatEvent{family, parseChatMessage(m.toObject())};
    }
    if (t == QLatin1String("chat"))
        return onChat(frame, family);
    if (t == QLatin1String("members") || t == QLatin1String("scope"))
        return MembershipChangedEvent{family};
    if (t == QLatin1String("invitation"))
        return InvitationsChangedEvent{family};
    // Any other type is the service's to add; it is ignored.
    return std::nullopt;
}

// Status, device and request frames, which come by the thousand, are read
// from the frame's FlatJson values; the others from a QJsonObject of the
// same values.
std::optional<RealtimeEvent> parseFrame(const FlatJsonObject &frame, const Family &family)
{
    const FlatJsonValue t = frame.value(Key("t"));
    if (t.textEquals(Key("status")))
        return onStatus(frame, family);
    if (t.textEquals(Key("device")))
        return onDevice(frame, family);
    if (t.textEquals(Key("request")))
        return onRequest(frame, family);
    return parseObject(frame.toQJsonObject(), family);
}

} // namespace

std::optional<RealtimeEvent> parseFamilyEvent(const QString &frame, const std::optional<QString> &family)
{
    if (frame == QLatin1String("pong"))
        return std::nullopt;
    if (frame.size() > kRealtimeMessageLimit) {
        qCWarning(lcRealtime) << "dropped a realtime frame of" << frame.size() << "characters (limit"
                              << kRealtimeMessageLimit << ")";
        return std::nullopt;
    }
    const std::optional<FlatJson> json = FlatJson::read(frame.toUtf8());
    if (!json || !json->root().isObject()) {
        qCWarning(lcRealtime) << "dropped a realtime frame that is not a JSON object";
        return std::nullopt;
    }
    const FlatJsonObject object = json->root().toObject();
    try {
        return parseFrame(object, family);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "dropped a realtime" << object.value(Key("t")).toString() << "frame:" << e.what();
    }
    return std::nullopt;
}
