/*
 * Checks the configuration helpers against the certificate, the addresses and the cutoff date that
 * the client is expected to use, clearing or setting the TLM_SERVICE variables around the calls.
 */
#include "app/service/config.h"

#include <QSslCertificate>
#include <QTemporaryFile>
#include <QTest>

class TestConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtInRootIsIsrgRootX1()
    {
        qunsetenv("TLM_SERVICE_CA");
        const auto certs = QSslCertificate::fromData(config::pinnedRootPem(), QSsl::Pem);
        QCOMPARE(certs.size(), 1);
        QCOMPARE(certs.first().subjectInfo(QSslCertificate::CommonName).value(0), QStringLiteral("ISRG Root X1"));
    }

    void environmentOverridesAddresses()
    {
        // With no domain set, the domain follows the host of the URL. The trailing slash is cut
        // from the base address, and port 8443 stays out of the domain.
        qputenv("TLM_SERVICE_URL", "https://127.0.0.1:8443/");
        qunsetenv("TLM_SERVICE_DOMAIN");
        QCOMPARE(config::serviceBaseUrl(), QStringLiteral("https://127.0.0.1:8443"));
        QCOMPARE(config::serviceDomain(), QStringLiteral("127.0.0.1"));
        qputenv("TLM_SERVICE_DOMAIN", "Example.TEST");
        QCOMPARE(config::serviceDomain(), QStringLiteral("example.test"));
        // The last call must see both variables gone, so the helper may not keep an earlier
        // answer.
        qunsetenv("TLM_SERVICE_URL");
        qunsetenv("TLM_SERVICE_DOMAIN");
        QCOMPARE(config::serviceDomain(), QStringLiteral("lumenfold.app"));
    }

    void cutoffIsStartOf2029Local()
    {
        const QDateTime cutoff = config::pinningCutoff();
        QCOMPARE(cutoff.date(), QDate(2029, 1, 1));
        QCOMPARE(cutoff.time(), QTime(0, 0));
        QCOMPARE(cutoff.timeSpec(), Qt::LocalTime);
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
