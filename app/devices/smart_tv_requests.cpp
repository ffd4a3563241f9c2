/*
 * Wraps the TV and power requests of the service API as awaitable tasks. Linking a TV is the one
 * that also changes shared state: it puts the returned device into the family store.
 */
#include "app/devices/smart_tv_requests.h"

#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QDateTime>
#include <QPointer>

bool isTvAccountUsable(const FamilyStore &store)
{
    return store.state().tvLinked && !store.state().tvLost;
}

QCoro::Task<QList<TvRecord>> fetchLinkedTvs(const SmartTvApi &tvs)
{
    return tvs.linkedTvs();
}

QCoro::Task<QString> startTvLink(const SmartTvApi &tvs)
{
    return tvs.startLink();
}

QCoro::Task<ChildDevice> linkTvToChild(SignedInSession &session, TvRecord tv, QString childName, DevicePolicy policy)
{
    // The session may be destroyed while the request is awaited; the store is then left alone and
    // the device is still returned.
    QPointer<SignedInSession> guard(&session);
    const TvLinkRequest request{tv.id, childName, tv.label, tvTimeZone(), policy};
    const ChildDevice device = co_await session.api().smartTv.link(request);
    if (guard)
        guard->store().upsertDevice(device);
    co_return device;
}

QCoro::Task<> sendTvPower(const DeviceApi &devices, QString deviceId, bool on)
{
    return devices.sendCommand(std::move(deviceId), on ? DeviceCommandType::powerOn : DeviceCommandType::shutdown);
}

QString tvTimeZoneForOffset(int offsetMinutes)
{
    // 330 % 60 is 30, so UTC+5:30 takes this branch.
    if (offsetMinutes == 420 || offsetMinutes % 60 != 0)
        return QString::fromLatin1("Asia/Ho_Chi_Minh");
    if (offsetMinutes == 0)
        return QString::fromLatin1("Etc/GMT");
    const int hours = offsetMinutes / 60;
    // The Etc names count hours west of Greenwich as positive, so the sign is flipped.
    return QString::fromLatin1("Etc/GMT%1%2").arg(hours > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(hours));
}

QString tvTimeZone()
{
    // Qt gives the offset in seconds: 25200 becomes 420.
    return tvTimeZoneForOffset(QDateTime::currentDateTime().offsetFromUtc() / 60);
}
