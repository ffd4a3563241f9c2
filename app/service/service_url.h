#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

// Query parameters of a service address (name -> value).
using ServiceQuery = QMap<QString, QString>;

// The service base address followed by path ("/v1/..."); a given query
// replaces any query the path carries.
QUrl serviceUri(const QString &path, const std::optional<ServiceQuery> &query = std::nullopt);

// True when host is the service domain or any sub-domain of it.
bool isServiceDomainHost(const QString &host);

// True when connections to url are verified against the pinned trust store:
// an "https"/"wss" address on the service domain, before the pinning cutoff.
bool isPinnedServiceUrl(const QUrl &url);
bool isPinnedServiceUrl(const QUrl &url, const QDateTime &now);
