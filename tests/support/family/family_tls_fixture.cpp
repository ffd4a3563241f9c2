/*
 * Builds two separate chains with the openssl tool, each a self-signed CA and a server certificate
 * signed by it, and hands them out as certificates and server configurations. Both constructors
 * set mDir before generating, because path() derives the file names from it. A failed step leaves
 * its reason in mError and mValid false. The accessors read the files anew on each call, so the
 * folder has to last as long as they are used.
 */
#include "tests/support/family/family_tls_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// A file that cannot be opened gives empty bytes. The certificate or key parsed from them is null,
// which existingStillValid() takes as a reason to generate again.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Short-lived EC keys keep generation fast (a few milliseconds each).
const QStringList kKeyArgs = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                              QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

} // namespace

FamilyTlsFixture::FamilyTlsFixture() : mTemp(std::make_unique<QTemporaryDir>())
{
    if (!mTemp->isValid()) {
        mError = QStringLiteral("cannot create a temporary folder");
        return;
    }
    mDir = mTemp->path();
    mValid = generate();
}

FamilyTlsFixture::FamilyTlsFixture(const QString &dir) : mDir(dir)
{
    if (!QDir().mkpath(dir)) {
        mError = QStringLiteral("cannot create %1").arg(dir);
        return;
    }
    // One failed check is enough to run generate(), which rewrites both chains, CAs included, so a
    // client that pinned the earlier CA has to pin the new one.
    mValid = existingStillValid() || generate();
}

bool FamilyTlsFixture::existingStillValid() const
{
    const QDateTime tomorrow = QDateTime::currentDateTimeUtc().addDays(1);
    for (const QString &name : {QStringLiteral("ca"), QStringLiteral("server"), QStringLiteral("other-ca"), QStringLiteral("other-server")}) {
        const QSslCertificate cert(readFile(path(name + QStringLiteral(".pem"))), QSsl::Pem);
        const QSslKey key(readFile(path(name + QStringLiteral(".key"))), QSsl::Ec, QSsl::Pem);
        // A certificate with 20 hours left fails here and one with 30 hours left passes, so a kept
        // one does not expire during a short run. The key is parsed as EC to match kKeyArgs;
        // another key type would come out null and force a new set.
        if (cert.isNull() || key.isNull() || cert.expiryDate() < tomorrow)
            return false;
    }
    return true;
}

QString FamilyTlsFixture::path(const QString &file) const
{
    return QDir(mDir).filePath(file);
}

bool FamilyTlsFixture::run(const QStringList &args)
{
    QProcess openssl;
    // openssl writes its complaints to stderr; merging the channels lets readAll() carry them into
    // mError.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), args);
    // Blocks for up to 30 seconds. waitForFinished() is also false when the program could not be
    // started, and the exit code has a meaning only after a normal exit, so it is tested last.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        mError = QStringLiteral("openssl %1 failed: %2 %3")
                     .arg(args.value(0), openssl.errorString(), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    return true;
}

bool FamilyTlsFixture::makeCa(const QString &name, const QString &commonName)
{
    // With -x509, req writes a self-signed certificate instead of a signing request. The -nodes in
    // kKeyArgs leaves the key without a passphrase, as makeServer() supplies none when it signs
    // with it.
    return run(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + kKeyArgs
               + QStringList{QStringLiteral("-keyout"), path(name + QStringLiteral(".key")), QStringLiteral("-out"),
                             path(name + QStringLiteral(".pem")), QStringLiteral("-days"), QStringLiteral("365"),
                             QStringLiteral("-subj"), QStringLiteral("/O=Lumenfold Test/CN=") + commonName,
                             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                             QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

bool FamilyTlsFixture::makeServer(const QString &name, const QString &caName)
{
    const QString ext = path(name + QStringLiteral(".ext"));
    QFile extFile(ext);
    if (!extFile.open(QIODevice::WriteOnly)) {
        mError = QStringLiteral("cannot write %1").arg(ext);
        return false;
    }
    extFile.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Closing flushes the text to disk before openssl, a separate process, reads it.
    extFile.close();
    // First a key and a signing request, then the CA's signature on it; && skips the signing when
    // the request failed. The extensions are given at signing because the request carries none.
    return run(QStringList{QStringLiteral("req")} + kKeyArgs
               + QStringList{QStringLiteral("-keyout"), path(name + QStringLiteral(".key")), QStringLiteral("-out"),
                             path(name + QStringLiteral(".csr")), QStringLiteral("-subj"),
                             QStringLiteral("/O=Lumenfold Test/CN=127.0.0.1")})
        && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), path(name + QStringLiteral(".csr")),
                QStringLiteral("-CA"), path(caName + QStringLiteral(".pem")), QStringLiteral("-CAkey"),
                path(caName + QStringLiteral(".key")), QStringLiteral("-set_serial"),
                QString::number(QDateTime::currentMSecsSinceEpoch()), QStringLiteral("-days"), QStringLiteral("365"),
                QStringLiteral("-extfile"), ext, QStringLiteral("-out"), path(name + QStringLiteral(".pem"))});
}

bool FamilyTlsFixture::generate()
{
    // Each CA comes before its server, whose signing reads the CA's .pem and .key.
    return makeCa(QStringLiteral("ca"), QStringLiteral("Family Test CA"))
        && makeServer(QStringLiteral("server"), QStringLiteral("ca"))
        && makeCa(QStringLiteral("other-ca"), QStringLiteral("Unrelated Test CA"))
        && makeServer(QStringLiteral("other-server"), QStringLiteral("other-ca"));
}

QString FamilyTlsFixture::caPemPath() const
{
    return path(QStringLiteral("ca.pem"));
}

QSslCertificate FamilyTlsFixture::caCertificate() const
{
    return QSslCertificate(readFile(caPemPath()), QSsl::Pem);
}

QString FamilyTlsFixture::otherCaPemPath() const
{
    return path(QStringLiteral("other-ca.pem"));
}

QSslCertificate FamilyTlsFixture::otherCaCertificate() const
{
    return QSslCertificate(readFile(otherCaPemPath()), QSsl::Pem);
}

QSslConfiguration FamilyTlsFixture::configurationFor(const QString &name) const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(readFile(path(name + QStringLiteral(".pem"))), QSsl::Pem));
    conf.setPrivateKey(QSslKey(readFile(path(name + QStringLiteral(".key"))), QSsl::Ec, QSsl::Pem));
    // The server side asks clients for no certificate of their own.
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    return conf;
}

QSslConfiguration FamilyTlsFixture::serverConfiguration() const
{
    return configurationFor(QStringLiteral("server"));
}

QSslConfiguration FamilyTlsFixture::otherServerConfiguration() const
{
    return configurationFor(QStringLiteral("other-server"));
}
