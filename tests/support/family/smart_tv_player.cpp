#include "tests/support/family/smart_tv_player.h"

SmartTvPlayer::SmartTvPlayer(FamilyServiceDouble &service, QJsonArray tvs)
    : TvLinkPlayer(service, std::move(tvs))
{
    mService.state().family.insert(QStringLiteral("smartThings"), QJsonObject{{"available", true}, {"linked", false}});
    for (const QJsonValue &d : mService.state().devices()) {
        const QJsonObject device = d.toObject();
        if (device.value(QLatin1String("platform")).toString() != QLatin1String("samsungTv"))
            continue;
        const QString path = QStringLiteral("/v1/devices/") + device.value(QLatin1String("id")).toString() + QStringLiteral("/command");
        mService.route("POST", path, [this](const FamilyRequest &request) {
            powerCommands << request.json().toObject().value(QLatin1String("type")).toString();
            if (mPowerRefusal)
                return FamilyReply::error(mPowerRefusal->first, mPowerRefusal->second).delayed(mPowerDelay);
            return FamilyReply::json(QJsonObject{{"ok", true}});
        });
    }
}

void SmartTvPlayer::refusePower(int status, const QString &message, int delayMs)
{
    mPowerRefusal = qMakePair(status, message);
    mPowerDelay = delayMs;
}

void SmartTvPlayer::clear()
{
    TvLinkPlayer::clear();
    mPowerRefusal.reset();
    mPowerDelay = 0;
    powerCommands.clear();
}
