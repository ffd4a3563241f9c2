#include "app/service/service_url.h"

#include "app/service/config.h"

QUrl serviceUri(const QString &path, const std::optional<ServiceQuery> &query)
{
    QUrl url(config::serviceBaseUrl() + path);
    if (query) {
        // Values are percent-encoded in full, so "+" or "&" inside a value
        // (a token, an address) cannot change the query's meaning.
        QStringList items;
        for (auto it = query->cbegin(); it != query->cend(); ++it)
            items << QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value()));
        url.setQuery(items.isEmpty() ? QString() : items.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}

bool isServiceDomainHost(const QString &host)
{
    const QString domain = config::serviceDomain().toLower();
    const QString h = host.toLower();
    if (domain.isEmpty() || h.isEmpty())
        return false;
    return h == domain || h.endsWith(QLatin1Char('.') + domain);
}

bool isPinnedServiceUrl(const QUrl &url, const QDateTime &now)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("wss"))
        return false;
    if (!isServiceDomainHost(url.host()))
        return false;
    return now < config::pinningCutoff();
}

bool isPinnedServiceUrl(const QUrl &url)
{
    return isPinnedServiceUrl(url, QDateTime::currentDateTime());
}
