#include "app/service/config.h"

#include <QFile>
#include <QUrl>
#include <QtGlobal>

namespace config {

extern const char kIsrgRootX1Pem[];

namespace {

QString envOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString serviceBaseUrl()
{
    QString url = envOr("TLM_SERVICE_URL", QStringLiteral("https://api.lumenfold.app"));
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QString serviceDomain()
{
    const QString domain = qEnvironmentVariable("TLM_SERVICE_DOMAIN");
    if (!domain.isEmpty())
        return domain.toLower();
    if (qEnvironmentVariableIsSet("TLM_SERVICE_URL"))
        return QUrl(serviceBaseUrl()).host().toLower();
    return QStringLiteral("lumenfold.app");
}

QByteArray pinnedRootPem()
{
    const QString override = qEnvironmentVariable("TLM_SERVICE_CA");
    if (override.isEmpty())
        return QByteArray(kIsrgRootX1Pem);
    QFile file(override);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QDateTime pinningCutoff()
{
    return QDateTime(QDate(2029, 1, 1), QTime(0, 0), Qt::LocalTime);
}

} // namespace config
