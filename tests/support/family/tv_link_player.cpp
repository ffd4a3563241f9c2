#include "tests/support/family/tv_link_player.h"

namespace {
QString deviceIdOf(const QString &stId)
{
    return QStringLiteral("dev-tv-") + stId;
}
} // namespace

TvLinkPlayer::TvLinkPlayer(FamilyServiceDouble &service, QJsonArray tvs)
    : mService(service)
    , mTvs(std::move(tvs))
{
    mConsentUrl = mService.baseUrl() + QStringLiteral("/tv-maker/consent?state=fam-nguyen");
    mService.route("POST", QStringLiteral("/v1/tv/st/start"), [this](const FamilyRequest &) {
        if (mStartRefusal)
            return FamilyReply::error(mStartRefusal->first, mStartRefusal->second);
        return FamilyReply::json(QJsonObject{{"url", mConsentUrl}});
    });
    mService.route("GET", QStringLiteral("/v1/tv/st/tvs"), [this](const FamilyRequest &) {
        return FamilyReply::json(QJsonObject{{"tvs", listedTvs()}});
    });
    mService.route("POST", QStringLiteral("/v1/tv/st/tvs"), [this](const FamilyRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QJsonObject device{{"id", deviceIdOf(body.value(QLatin1String("stId")).toString())},
                                 {"name", body.value(QLatin1String("name"))},
                                 {"childName", body.value(QLatin1String("childName"))},
                                 {"platform", "samsungTv"},
                                 {"policy", body.value(QLatin1String("policy"))},
                                 {"status", QJsonObject{{"power", "off"}, {"locked", false}}}};
        mService.state().setDevice(device);
        return FamilyReply::json(QJsonObject{{"device", device}});
    });
}

QJsonArray TvLinkPlayer::listedTvs() const
{
    QJsonArray listed;
    for (const QJsonValue &v : mTvs) {
        QJsonObject tv = v.toObject();
        const QString made = deviceIdOf(tv.value(QLatin1String("id")).toString());
        if (!tv.contains(QLatin1String("deviceId")) && !mService.state().device(made).isEmpty())
            tv.insert(QStringLiteral("deviceId"), made);
        listed.append(tv);
    }
    return listed;
}

bool TvLinkPlayer::consentInBrowser(const QString &url, bool allow)
{
    openedUrls << url;
    if (url != mConsentUrl)
        return false;
    if (allow)
        mService.state().family.insert(QStringLiteral("smartThings"), QJsonObject{{"available", true}, {"linked", true}});
    return true;
}

void TvLinkPlayer::clear()
{
    mStartRefusal.reset();
    openedUrls.clear();
}
