#include "app/devices/smart_tv_requests.h"

#include "app/service/api/device_api.h"
#include "app/service/api/smart_tv_api.h"
#include "app/service/app_state_store.h"

#include <QDateTime>
#include <QPointer>

bool isTvAccountUsable(const AppStateStore &store)
{
    return store.tvLinked && !store.tvLost;
}

QCoro::Task<QList<TvRecord>> fetchLinkedTvs(const ServiceClient &client)
{
    return SmartTvApi(client).linkedTvs();
}

QCoro::Task<QString> startTvLink(const ServiceClient &client)
{
    return SmartTvApi(client).startLink();
}

QCoro::Task<ChildDevice> linkTvToChild(AppStateStore &store, TvRecord tv, QString childName, DevicePolicy policy)
{
    QPointer<AppStateStore> guard(&store);
    const TvLinkRequest request{tv.id, childName, tv.label, tvTimeZone(), policy};
    const ChildDevice device = co_await SmartTvApi(store.client).link(request);
    if (guard)
        guard->upsertDeviceInState(device);
    co_return device;
}

QCoro::Task<> sendTvPower(const ServiceClient &client, QString deviceId, bool on)
{
    return DeviceApi(client).sendCommand(std::move(deviceId), on ? DeviceCommandType::powerOn : DeviceCommandType::shutdown);
}

QString tvTimeZoneForOffset(int offsetMinutes)
{
    if (offsetMinutes == 420 || offsetMinutes % 60 != 0)
        return QString::fromLatin1("Asia/Ho_Chi_Minh");
    if (offsetMinutes == 0)
        return QString::fromLatin1("Etc/GMT");
    const int hours = offsetMinutes / 60;
    return QString::fromLatin1("Etc/GMT%1%2").arg(hours > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(std::abs(hours));
}

QString tvTimeZone()
{
    return tvTimeZoneForOffset(QDateTime::currentDateTime().offsetFromUtc() / 60);
}
