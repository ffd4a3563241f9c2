#include "app/account/update_entry.h"

#include "app/kit/versions.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

bool isAllowedUpdateUrl(const QString &url, const QStringList &allowedHosts)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.scheme() != u"https" || !parsed.userInfo().isEmpty())
        return false;
    return allowedHosts.contains(parsed.host().toLower());
}

std::optional<UpdateEntry> parseUpdateEntry(const QJsonValue &value, const QStringList &allowedHosts)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue version = object.value(QLatin1String("version"));
    const QJsonValue url = object.value(QLatin1String("url"));
    if (!version.isString() || !isValidVersion(version.toString()))
        return std::nullopt;
    if (!url.isString() || !isAllowedUpdateUrl(url.toString(), allowedHosts))
        return std::nullopt;
    UpdateEntry entry{version.toString(), url.toString(), std::nullopt};
    static const QRegularExpression digest(QStringLiteral("\\A[0-9a-fA-F]{64}\\z"));
    const QJsonValue sha = object.value(QLatin1String("sha256"));
    if (sha.isString() && digest.match(sha.toString()).hasMatch())
        entry.sha256 = sha.toString().toLower();
    return entry;
}
