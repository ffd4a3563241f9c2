#include "app/service/config.h"

#include <QFile>
#include <QSettings>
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

// The address from the variable, else the fallback, without trailing "/".
QString baseUrlOr(const char *env, const QString &fallback)
{
    QString url = envOr(env, fallback);
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

QString serviceBaseUrl()
{
    return baseUrlOr("TLM_SERVICE_URL", QStringLiteral("https://api.lumenfold.app"));
}

QString siteBaseUrl()
{
    return baseUrlOr("TLM_SITE_URL", QStringLiteral("https://lumenfold.app"));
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

// --- Cloud identity and desktop sign-in -----------------------------------

namespace {

QString settingOr(const char *env, const char *key, const QString &fallback)
{
    const QString value = qEnvironmentVariable(env);
    if (!value.isEmpty())
        return value;
    const QString stored = QSettings().value(QLatin1String(key)).toString();
    return stored.isEmpty() ? fallback : stored;
}


} // namespace

QString identityApiKey()
{
    return settingOr("TLM_IDENTITY_API_KEY", "tlm.identity.apiKey",
                     QStringLiteral("tlm-placeholder-identity-api-key"));
}

QString identityBaseUrl()
{
    return baseUrlOr("TLM_IDENTITY_URL", QStringLiteral("https://identitytoolkit.googleapis.com/v1"));
}

QString secureTokenBaseUrl()
{
    return baseUrlOr("TLM_SECURETOKEN_URL", QStringLiteral("https://securetoken.googleapis.com/v1"));
}

QString oauthClientId()
{
    return settingOr("TLM_OAUTH_CLIENT_ID", "tlm.oauth.clientId",
                     QStringLiteral("5862140377058-p4w9tq2zrx7hm3kd8jc6vn1bgs5fy0ae.apps.googleusercontent.com"));
}

QString oauthClientSecret()
{
    return settingOr("TLM_OAUTH_CLIENT_SECRET", "tlm.oauth.clientSecret",
                     QStringLiteral("Vb3Mq8Ze1Ty6Kc4Np9Hd2Lx7Rf5Ws0Ja3Gn"));
}

QString oauthAuthorizationUrl()
{
    return envOr("TLM_OAUTH_AUTH_URL", QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
}

QString oauthTokenUrl()
{
    return envOr("TLM_OAUTH_TOKEN_URL", QStringLiteral("https://oauth2.googleapis.com/token"));
}
// --- end of cloud identity and desktop sign-in ----------------------------

// --- Self-update -----------------------------------------------------------

QString updateManifestUrl()
{
    return envOr("TLM_UPDATE_MANIFEST_URL", QStringLiteral("https://tarnevoltlumen.com/download/latest.json"));
}

QStringList updateAllowedHosts()
{
    const QString value = envOr("TLM_UPDATE_ALLOWED_HOSTS",
                                QStringLiteral("tarnevoltlumen.com,www.tarnevoltlumen.com,"
                                               "download.tarnevoltlumen.com,dl.tarnevoltlumen.com"));
    QStringList hosts;
    for (const QString &host : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = host.trimmed().toLower();
        if (!trimmed.isEmpty())
            hosts.append(trimmed);
    }
    return hosts;
}

QByteArray updateExtraRootPem()
{
    const QString path = qEnvironmentVariable("TLM_UPDATE_CA");
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
// --- end of self-update ----------------------------------------------------

// --- Live sessions ----------------------------------------------------------
QString stunHost()
{
    return envOr("TLM_STUN_HOST", QStringLiteral("stun.l.google.com"));
}

QString stunServerUrl()
{
    return QStringLiteral("stun:%1:19302").arg(stunHost());
}

bool webrtcLoopback()
{
    return qEnvironmentVariable("TLM_WEBRTC_LOOPBACK") == QLatin1String("1");
}
// --- end of live sessions --------------------------------------------------

} // namespace config
