#include "app/service/pinned_trust_store.h"

#include "app/service/config.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTrust, "tlm.service.trust")

const QList<QSslCertificate> &pinnedTrustStore()
{
    static const QList<QSslCertificate> store = [] {
        QList<QSslCertificate> certs = QSslCertificate::fromData(config::pinnedRootPem(), QSsl::Pem);
        if (certs.size() > 1)
            certs = certs.mid(0, 1);
        if (certs.isEmpty())
            qCWarning(lcTrust) << "no pinned root certificate could be read; pinned connections will fail";
        return certs;
    }();
    return store;
}
