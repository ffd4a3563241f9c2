#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The application's configuration: every address, key and client the
// program talks to lives here. Each value can be overridden by an
// environment variable so tests and the local stand-in can point the
// program at 127.0.0.1.
namespace config {

// Family service base address, "https://" + host (TLM_SERVICE_URL).
QString serviceBaseUrl();

// Registrable domain of the service host; pinned trust applies to it and
// every sub-domain (TLM_SERVICE_DOMAIN; defaults to the host of
// TLM_SERVICE_URL when only that is set).
QString serviceDomain();

// PEM text of the single root the pinned trust store holds. The built-in
// root is ISRG Root X1; TLM_SERVICE_CA names a PEM file that replaces it
// (the stand-in and tests use their own test CA).
QByteArray pinnedRootPem();

// Pinning applies only before this local moment.
QDateTime pinningCutoff();

} // namespace config
