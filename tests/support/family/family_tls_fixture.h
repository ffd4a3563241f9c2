#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Certificates made for one run of the family-service double, with the
// openssl command-line tool: a test CA with a server certificate for
// 127.0.0.1 and localhost, and a second, unrelated CA with its own server
// certificate (for the pinning tests). Nothing is taken from elsewhere.
class FamilyTlsFixture {
public:
    // Writes everything into a new temporary folder, removed with the fixture.
    FamilyTlsFixture();
    // Writes everything into dir (kept), e.g. the stand-in's state folder.
    // Certificates already there that stay valid for another day are kept,
    // so a client that pinned the CA once still trusts the next run.
    explicit FamilyTlsFixture(const QString &dir);

    bool isValid() const { return mValid; }
    QString errorText() const { return mError; }
    QString dir() const { return mDir; }

    // The test CA that the client should pin (PEM file and certificate).
    QString caPemPath() const;
    QSslCertificate caCertificate() const;
    // The second, unrelated CA.
    QString otherCaPemPath() const;
    QSslCertificate otherCaCertificate() const;

    // Server identities: signed by the test CA, or by the other CA.
    QSslConfiguration serverConfiguration() const;
    QSslConfiguration otherServerConfiguration() const;

private:
    bool generate();
    bool existingStillValid() const;
    bool run(const QStringList &args);
    bool makeCa(const QString &name, const QString &commonName);
    bool makeServer(const QString &name, const QString &caName);
    QSslConfiguration configurationFor(const QString &name) const;
    QString path(const QString &file) const;

    std::unique_ptr<QTemporaryDir> mTemp;
    QString mDir;
    bool mValid = false;
    QString mError;
};
