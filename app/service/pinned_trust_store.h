#pragma once

#include <QList>
#include <QSslCertificate>

// The certificates pinned connections trust: exactly the root of
// config::pinnedRootPem(), never the system's roots. Built on first use and
// kept for the life of the process.
const QList<QSslCertificate> &pinnedTrustStore();
