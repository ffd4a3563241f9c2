#include "app/kit/service_pages.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/config.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrlQuery>

QUrl servicePageUrl(const QString &path, const QString &languageCode)
{
    QUrl url(config::siteBaseUrl() + QLatin1Char('/') + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), languageCode == u"vi" ? QStringLiteral("vi") : QStringLiteral("en"));
    url.setQuery(query);
    return url;
}

QUrl servicePageUrl(const QString &path)
{
    return servicePageUrl(path, currentLanguageCode());
}

bool openServicePage(const QString &path)
{
    return QDesktopServices::openUrl(servicePageUrl(path));
}

QString appVersionLabel(const QString &version, const QString &buildNumber)
{
    if (version.isEmpty())
        return {};
    const QString build = buildNumber.trimmed();
    if (!build.isEmpty() && build != u"0" && build != version)
        return version + QStringLiteral(" (") + build + QLatin1Char(')');
    return version;
}

QString runningAppVersionLabel()
{
    return appVersionLabel(QCoreApplication::applicationVersion(), QString());
}
