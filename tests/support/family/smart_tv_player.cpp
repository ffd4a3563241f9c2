#include "tests/support/family/smart_tv_player.h"

SmartTvPlayer::SmartTvPlayer(FamilyServiceDouble &service, QJsonArray tvs)
    : mService(service)
    , mTvs(std::move(tvs))
{
    mService.state().family.insert(QStringLiteral("smartThings"), QJsonObject{{"available", true}, {"linked", false}});
    mConsentUrl = mService.baseUrl() + QStringLiteral("/tv-maker/consent?state=fam-nguyen");
    mService.route("POST", QStringLiteral("/v1/tv/st/start"), [this](const FamilyRequest &) {
        if (mStartRefusal)
            return FamilyReply::error(mStartRefusal->first, mStartRefusal->second);
        return FamilyReply::json(QJsonObject{{"url", mConsentUrl}});
    });
    mService.route("GET", QStringLiteral("/v1/tv/st/tvs"), [this](const FamilyRequest &) {
        return FamilyReply::json(QJsonObject{{"tvs", mTvs}});
    });
    mService.route("POST", QStringLiteral("/v1/tv/st/tvs"), [this](const FamilyRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString stId = body.value(QLatin1String("stId")).toString();
        const QString id = QStringLiteral("dev-tv-") + stId;
        const QJsonObject device{{"id", id},
                                 {"name", body.value(QLatin1String("name"))},
                                 {"childName", body.value(QLatin1String("childName"))},
                                 {"platform", "samsungTv"},
                                 {"policy", body.value(QLatin1String("policy"))},
                                 {"status", QJsonObject{{"power", "off"}, {"locked", false}}}};
        mService.state().setDevice(device);
        for (int i = 0; i < mTvs.size(); ++i) {
            QJsonObject tv = mTvs.at(i).toObject();
            if (tv.value(QLatin1String("id")).toString() == stId) {
                tv.insert(QStringLiteral("deviceId"), id);
                mTvs.replace(i, tv);
            }
        }
        return FamilyReply::json(QJsonObject{{"device", device}});
    });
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

bool SmartTvPlayer::consentInBrowser(const QString &url, bool allow)
{
    openedUrls << url;
    if (url != mConsentUrl)
        return false;
    if (allow)
        mService.state().family.insert(QStringLiteral("smartThings"), QJsonObject{{"available", true}, {"linked", true}});
    return true;
}

void SmartTvPlayer::refusePower(int status, const QString &message, int delayMs)
{
    mPowerRefusal = qMakePair(status, message);
    mPowerDelay = delayMs;
}

void SmartTvPlayer::clear()
{
    mStartRefusal.reset();
    mPowerRefusal.reset();
    mPowerDelay = 0;
    powerCommands.clear();
    openedUrls.clear();
}
