/*
 * Sends a background report request for an iOS device that is not live, and holds back repeats.
 * The send times sit in an object owned by the session, so they are shared by all callers with
 * that session and end with it.
 */
#include "app/devices/ios_peek.h"

#include "app/devices/device_presence.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/service/api/device_api.h"

#include <QDateTime>
#include <QHash>

#include <QCoroTask>

namespace {

// The moments of the last peek per device, owned by the store.
class PeekMemory : public QObject {
public:
    explicit PeekMemory(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("iosPeekMemory")); }
    QHash<QString, QDateTime> sent;
};

PeekMemory &peekMemory(SignedInSession &session)
{
    // Created at the first request as a child of the session, and found again by its object name.
    auto *memory = session.findChild<PeekMemory *>(QStringLiteral("iosPeekMemory"), Qt::FindDirectChildrenOnly);
    return memory ? *memory : *new PeekMemory(&session);
}

QCoro::Task<> postPeek(const DeviceApi &devices, QString deviceId)
{
    try {
        co_await devices.peek(deviceId);
    } catch (const ServiceFailure &) {
        // The next build asks again after the pause.
    }
}

} // namespace

void requestIosPeek(SignedInSession &session, const ChildDevice &device)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (device.platform != DevicePlatform::ios || isDeviceLive(device.status, now))
        return;
    PeekMemory &memory = peekMemory(session);
    const auto last = memory.sent.constFind(device.id);
    // Whole minutes are compared: 299 seconds give 4 and are held back, 300 give 5 and pass.
    if (last != memory.sent.cend() && last->secsTo(now) / 60 < 5)
        return;
    // Noted before the reply, so calls made while the request runs are held back, and a failed one
    // waits just as long.
    memory.sent.insert(device.id, now);
    QCoro::connect(postPeek(session.api().devices, device.id), &session, [] {});
}
