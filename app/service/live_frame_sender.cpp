/*
 * Turns a live frame into compact JSON and sends it over the websocket of the family it belongs
 * to, trying again on a fresh connection when the first attempt fails. The frame's device, or else
 * its session, decides between the own family's socket and a shared family's. Success ends the
 * coroutine quietly; running out of tries, or losing the channel during a wait, throws an offline
 * ServiceFailure.
 */
#include "app/service/live_frame_sender.h"

#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// The first try may meet a socket that is already dead; dropping it lets the second one connect
// anew.
constexpr int kTries = 2;

// The shared family that must carry the frame, or none for the own family.
std::optional<QString> frameFamily(const FamilyState &store, const OutgoingLiveFrame &frame)
{
    // A device that is not held, or not known to be in another family, does not settle the matter:
    // the session is still looked up.
    if (frame.deviceId) {
        const ChildDevice *held = store.device(*frame.deviceId);
        if (held && isInOtherFamily(store, *held))
            return held->familyId;
    }
    if (frame.sid) {
        const auto family = store.liveSessionFamilies.constFind(*frame.sid);
        if (family != store.liveSessionFamilies.constEnd())
            return *family;
    }
    return std::nullopt;
}

// No socket took the frame: no connection, status 0, with the catalogue's
// text for a missing connection as its message.
[[noreturn]] void throwSendFailed()
{
    ServiceFailure failure(ServiceFailure::Kind::offline, QStringLiteral("no family socket took the live frame"));
    failure.message = serviceTexts().failure(failure);
    throw failure;
}

} // namespace

QString OutgoingLiveFrame::toText() const
{
    QJsonObject o{{QStringLiteral("t"), t}, {QStringLiteral("op"), op}};
    const auto put = [&o](const char *key, const std::optional<QString> &value) {
        if (value)
            o.insert(QLatin1String(key), *value);
    };
    // An unset field is left out of the object, while one set to an empty string is still written.
    put("deviceId", deviceId);
    put("kind", kind);
    put("sid", sid);
    put("id", id);
    put("answer", answer);
    if (video)
        o.insert(QStringLiteral("video"), *video);
    if (!data.isEmpty())
        o.insert(QStringLiteral("data"), QJsonObject::fromVariantMap(data));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QCoro::Task<> sendLiveFrame(FamilyRealtimeChannel &channel, const FamilyStore &store, OutgoingLiveFrame frame)
{
    // The channel may be destroyed while this coroutine is suspended, so the guard is tested after
    // each co_await, before the channel is touched again. Text, wait time and family are worked
    // out before the first suspension.
    QPointer<FamilyRealtimeChannel> guard(&channel);
    const QString text = frame.toText();
    const auto readyWait = channel.timings().wait(RealtimeTimings::readyWaitSeconds);
    const std::optional<QString> family = frameFamily(store.state(), frame);

    if (!family) {
        const RealtimeTimings &timings = channel.timings();
        if (channel.ownSocket()
            && timings.longerThan(channel.lastOwnMessageAt(), timings.now(), RealtimeTimings::staleOwnSocketSeconds))
            channel.resetOwn();
        for (int attempt = 0; attempt < kTries; ++attempt) {
            co_await channel.connectOwn();
            if (!guard)
                throwSendFailed();
            QPointer<QWebSocket> socket = channel.ownSocket();
            const bool ready = co_await waitSocketReady(socket, readyWait);
            if (!guard)
                throwSendFailed();
            if (ready && socket && realtimeSocketSend(socket, text))
                co_return;
            // Another caller may have replaced the socket during the wait, so the channel is reset
            // only if it still holds the one that failed here.
            if (socket && channel.ownSocket() == socket)
                channel.resetOwn();
        }
        throwSendFailed();
    }

    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!channel.sharedSocket(*family)) {
            co_await channel.openShared(*family);
            if (!guard)
                throwSendFailed();
        }
        QPointer<QWebSocket> socket = channel.sharedSocket(*family);
        const bool ready = co_await waitSocketReady(socket, readyWait);
        if (!guard)
            throwSendFailed();
        if (ready && socket && realtimeSocketSend(socket, text))
            co_return;
        channel.closeShared(*family);
    }
    throwSendFailed();
}

// Both family ids must be known; if either is missing the device counts as not foreign.
// frameFamily() relies on a true result to mean that `familyId` is set.
bool isInOtherFamily(const FamilyState &store, const ChildDevice &device)
{
    return device.familyId && store.ownFamilyId && *device.familyId != *store.ownFamilyId;
}
