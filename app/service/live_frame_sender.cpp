#include "app/service/live_frame_sender.h"

#include "app/service/app_state_store.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_failure.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kTries = 2;

// The shared family that must carry the frame, or none for the own family.
std::optional<QString> frameFamily(const AppStateStore &store, const QJsonObject &frame)
{
    const QJsonValue deviceId = frame.value(QLatin1StringView("deviceId"));
    if (deviceId.isString()) {
        const QString id = deviceId.toString();
        const auto it = std::find_if(store.devices.cbegin(), store.devices.cend(),
                                     [&](const ChildDevice &d) { return d.id == id; });
        if (it != store.devices.cend() && it->familyId && it->familyId != store.ownFamilyId)
            return it->familyId;
    }
    const QJsonValue sid = frame.value(QLatin1StringView("sid"));
    if (sid.isString()) {
        const auto family = store.liveSessionFamilies.constFind(sid.toString());
        if (family != store.liveSessionFamilies.constEnd())
            return *family;
    }
    return std::nullopt;
}

[[noreturn]] void throwSendFailed()
{
    throw ServiceFailure(ServiceFailure::Kind::unavailable, QStringLiteral("no family socket took the live frame"));
}

} // namespace

QCoro::Task<> sendLiveFrame(AppStateStore &store, QJsonObject frame)
{
    QPointer<AppStateStore> guard(&store);
    const QString text = QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
    const auto readyWait = store.realtimeTimings.wait(RealtimeTimings::readyWaitSeconds);
    const std::optional<QString> family = frameFamily(store, frame);

    if (!family) {
        const RealtimeTimings &timings = store.realtimeTimings;
        if (store.ownFamilySocket
            && timings.longerThan(store.lastOwnMessageAt, timings.now(), RealtimeTimings::staleOwnSocketSeconds))
            resetOwnFamilySocket(store);
        for (int attempt = 0; attempt < kTries; ++attempt) {
            co_await connectFamilyRealtime(store);
            if (!guard)
                throwSendFailed();
            QPointer<QWebSocket> socket = store.ownFamilySocket;
            const bool ready = co_await waitSocketReady(socket, readyWait);
            if (!guard)
                throwSendFailed();
            if (ready && socket && realtimeSocketSend(socket, text))
                co_return;
            if (socket && store.ownFamilySocket == socket)
                resetOwnFamilySocket(store);
        }
        throwSendFailed();
    }

    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!store.sharedFamilySockets.contains(*family)) {
            co_await openSharedFamilySocket(store, *family);
            if (!guard)
                throwSendFailed();
        }
        QPointer<QWebSocket> socket = store.sharedFamilySockets.value(*family);
        const bool ready = co_await waitSocketReady(socket, readyWait);
        if (!guard)
            throwSendFailed();
        if (ready && socket && realtimeSocketSend(socket, text))
            co_return;
        closeSharedFamilySocket(store, *family);
    }
    throwSendFailed();
}

bool isInOtherFamily(const AppStateStore &store, const ChildDevice &device)
{
    return device.familyId && store.ownFamilyId && *device.familyId != *store.ownFamilyId;
}
