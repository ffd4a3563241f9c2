#include "app/service/family_event_dispatch.h"

#include "app/service/family_realtime_channel.h"
#include "app/service/realtime_log.h"
#include "app/service/realtime_socket.h"
#include "app/service/record_error.h"
#include "app/service/tv_link_flags.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>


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

using Family = std::optional<QString>;

void onDevice(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    const QJsonObject d = requiredObjectMember(frame, Key("device"), "\"device\" is not an object");
    const QString id = requiredTextMember(d, Key("id"), "device \"id\" is not a text");
    // Everything is read before anything is emitted.
    DevicePushEvent event{family, {}, std::nullopt};
    const QJsonValue location = d.value(Key("location"));
    if (location.isObject())
        event.location = parseLocationFix(location.toObject());
    event.device = parseChildDevice(id, d);
    Q_EMIT channel.devicePushed(event);
}

void onStatus(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    DeviceStatusEvent event;
    event.family = family;
    event.deviceId = requiredTextMember(frame, Key("deviceId"), "status \"deviceId\" is not a text");
    const QJsonObject s = requiredObjectMember(frame, Key("status"), "\"status\" is not an object");
    event.status = parseDeviceStatus(s);
    event.installedAppsSent = s.contains(Key("installedApps"));
    event.installedSig = textMember(s, Key("installedSig"));
    Q_EMIT channel.deviceStatus(event);
}

void onLiveSession(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    LiveSessionEvent event;
    event.family = family;
    event.log = frame.value(Key("t")) == QLatin1String("rcLog");
    event.op = frame.value(Key("op")).toString();
    event.sid = textMember(frame, Key("sid"));
    Q_EMIT channel.liveSession(event);
    Q_EMIT channel.liveSessionFrames(frame);
}

void onLocation(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    const QString id = requiredTextMember(frame, Key("deviceId"), "location \"deviceId\" is not a text");
    const QJsonObject location = requiredObjectMember(frame, Key("location"), "\"location\" is not an object");
    Q_EMIT channel.location(LocationEvent{family, id, parseLocationFix(location)});
}

void onChat(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    const QJsonObject m = requiredObjectMember(frame, Key("message"), "\"message\" is not an object");
    Q_EMIT channel.chatMessage(ChatMessageEvent{family, parseDeviceChatMessage(m)});
}

void onRequest(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    const QJsonObject r = requiredObjectMember(frame, Key("request"), "\"request\" is not an object");
    Q_EMIT channel.request(RequestEvent{family, parseChildRequest(r)});
}

void dispatchObject(FamilyRealtimeChannel &channel, const QJsonObject &frame, const Family &family)
{
    const QJsonValue tv = frame.value(Key("t"));
    if (!tv.isString())
        return;
    const QString t = tv.toString();
    if (t == QLatin1String("status")) {
        onStatus(channel, frame, family);
    } else if (t == QLatin1String("device")) {
        onDevice(channel, frame, family);
    } else if (t == QLatin1String("removed")) {
        if (const auto id = textMember(frame, Key("deviceId")))
            Q_EMIT channel.deviceRemoved(DeviceRemovedEvent{family, *id});
    } else if (t == QLatin1String("smartThings")) {
        const QJsonValue flags = frame.value(Key("smartThings"));
        const auto [linked, lost] = parseTvLinkState(flags);
        Q_EMIT channel.tvLink(TvLinkEvent{family, linked, lost, parseTvAvailable(flags)});
    } else if (t == QLatin1String("rc") || t == QLatin1String("rcLog")) {
        onLiveSession(channel, frame, family);
    } else if (t == QLatin1String("shots")) {
        if (const auto id = textMember(frame, Key("deviceId")))
            Q_EMIT channel.screenshots(ScreenshotEvent{family, *id});
    } else if (t == QLatin1String("dial")) {
        if (textMember(frame, Key("deviceId")))
            Q_EMIT channel.dialEvents(frame);
    } else if (t == QLatin1String("location")) {
        onLocation(channel, frame, family);
    } else if (t == QLatin1String("gchat") || t == QLatin1String("groups") || t == QLatin1String("gcall")) {
        Q_EMIT channel.groupEvents(frame);
    } else if (t == QLatin1String("chat")) {
        onChat(channel, frame, family);
    } else if (t == QLatin1String("members") || t == QLatin1String("scope")) {
        Q_EMIT channel.membershipChanged(MembershipChangedEvent{family});
    } else if (t == QLatin1String("invitation")) {
        Q_EMIT channel.invitationsChanged(InvitationsChangedEvent{family});
    } else if (t == QLatin1String("request")) {
        onRequest(channel, frame, family);
    }
    // Any other type is the service's to add; it is ignored.
}

} // namespace

void dispatchFamilyEvent(FamilyRealtimeChannel &channel, const QString &frame, const std::optional<QString> &family)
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
        dispatchObject(channel, object, family);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "dropped a realtime" << object.value(Key("t")).toString() << "frame:" << e.what();
    }
}
