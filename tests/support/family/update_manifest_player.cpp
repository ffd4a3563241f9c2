#include "tests/support/family/update_manifest_player.h"

#include "tests/support/family/family_service_double.h"

#include <QDateTime>

UpdateManifestPlayer::UpdateManifestPlayer(FamilyServiceDouble &service)
    : mService(service)
{
    const QString base = service.baseUrl();
    mManifest = {
        {"child-windows", entry(base, QStringLiteral("3.9.0"), QStringLiteral("TarnevoltLumen-Kestrin-Setup.exe"))},
        {"child-android", entry(base, QStringLiteral("2.15.0"), QStringLiteral("TarnevoltLumen-Child.apk"))},
    };
    service.route("GET", QStringLiteral("/download/latest.json"), [this](const FamilyRequest &) {
        ++manifestReads;
        return FamilyReply::json(mManifest);
    });
    service.route("POST", QStringLiteral("/v1/devices/*/update"), [](const FamilyRequest &) {
        return FamilyReply::json(QJsonObject{{"online", true},
                                             {"requestedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}});
    });
}

QString UpdateManifestPlayer::manifestUrl() const
{
    return mService.baseUrl() + QStringLiteral("/download/latest.json");
}

QJsonObject UpdateManifestPlayer::entry(const QString &baseUrl, const QString &version, const QString &file)
{
    return {{"version", version},
            {"url", baseUrl + QStringLiteral("/download/") + file},
            {"sha256", QStringLiteral("0").repeated(64)}};
}
