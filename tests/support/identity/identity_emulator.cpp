#include "tests/support/identity/identity_emulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <vector>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Distinct free ports: all held open together while they are chosen.
QList<quint16> freeLoopbackPorts(int count)
{
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        servers.push_back(std::make_unique<QTcpServer>());
        servers.back()->listen(QHostAddress::LocalHost, 0);
        ports.append(servers.back()->serverPort());
    }
    return ports;
}

QString executableIn(const QString &toolsDir)
{
    const QString path = toolsDir + QStringLiteral("/node_modules/.bin/firebase");
    return QFileInfo(path).isExecutable() ? path : QString();
}

} // namespace

IdentityEmulator::IdentityEmulator() = default;

IdentityEmulator::~IdentityEmulator()
{
    stop();
}

QString IdentityEmulator::firebaseExecutable()
{
    const QString configured = qEnvironmentVariable("TLM_FIREBASE_TOOLS_DIR");
    if (!configured.isEmpty())
        return executableIn(configured);
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString installed = executableIn(cache + QStringLiteral("/tlm/firebase-tools"));
    if (!installed.isEmpty())
        return installed;
    return QStandardPaths::findExecutable(QStringLiteral("firebase"));
}

bool IdentityEmulator::start(QString *error, int timeoutMs)
{
    // Emulators started side by side by parallel tests now and then end at
    // once with "An unexpected error has occurred"; a second start works.
    for (int attempt = 1;; ++attempt) {
        if (startOnce(error, timeoutMs))
            return true;
        if (attempt == 2 || !error->startsWith(QLatin1String("the emulator ended early")))
            return false;
    }
}

bool IdentityEmulator::startOnce(QString *error, int timeoutMs)
{
    stop();
    const QString firebase = firebaseExecutable();
    if (firebase.isEmpty()) {
        *error = QStringLiteral("firebase-tools not found (scripts/bootstrap installs it)");
        return false;
    }
    m_dir = std::make_unique<QTemporaryDir>();
    const QList<quint16> ports = freeLoopbackPorts(3);
    const quint16 authPort = ports.at(0);
    const auto hostPort = [](quint16 port) {
        return QJsonObject{{QLatin1String("host"), QStringLiteral("127.0.0.1")},
                           {QLatin1String("port"), int(port)}};
    };
    const QJsonObject config{
        {QLatin1String("emulators"),
         QJsonObject{{QLatin1String("auth"), hostPort(authPort)},
                     {QLatin1String("hub"), hostPort(ports.at(1))},
                     {QLatin1String("logging"), hostPort(ports.at(2))},
                     {QLatin1String("ui"), QJsonObject{{QLatin1String("enabled"), false}}}}},
    };
    QFile file(m_dir->filePath(QStringLiteral("firebase.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0) {
        *error = QStringLiteral("cannot write firebase.json");
        return false;
    }
    file.close();

    m_process = std::make_unique<QProcess>();
    m_process->setWorkingDirectory(m_dir->path());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(m_dir->filePath(QStringLiteral("emulator.log")));
    // Its own process group, so stop() ends node and whatever it started;
    // and it ends by itself should the test process die without stopping it.
    m_process->setChildProcessModifier([] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NO_UPDATE_NOTIFIER"), QStringLiteral("1"));
    // The emulator notes its hub in $TMPDIR/hub-<project>.json: a folder of
    // its own keeps emulators of parallel test runs apart.
    env.insert(QStringLiteral("TMPDIR"), m_dir->path());
    // Its own settings folder too: parallel emulators otherwise share one
    // settings file that they rewrite as they start.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("config")));
    m_process->setProcessEnvironment(env);
    QStringList arguments{QStringLiteral("emulators:start"), QStringLiteral("--only"), QStringLiteral("auth"),
                          QStringLiteral("--project"), QString::fromLatin1(kProjectId)};
    if (!m_dataDir.isEmpty()) {
        recoverDataDir();
        // The emulator refuses to import a folder that holds no export yet.
        // Its own export on exit is left out: it empties the folder before
        // it moves the new export in, so a kill in between loses every
        // account. stop() exports instead, to the side first.
        if (holdsExport(m_dataDir))
            arguments << QStringLiteral("--import") << m_dataDir;
    }
    m_process->start(firebase, arguments);
    if (!m_process->waitForStarted(5000)) {
        *error = QStringLiteral("firebase did not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }

    m_rootUrl = QStringLiteral("http://127.0.0.1:%1").arg(authPort);
    m_hubUrl = QStringLiteral("http://127.0.0.1:%1").arg(ports.at(1));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (m_process->state() != QProcess::Running) {
            *error = QStringLiteral("the emulator ended early:\n") + logTail();
            stop();
            return false;
        }
        // The emulator answers before it has imported the kept accounts;
        // the command says when it is all done. Before that a sign-in of a
        // kept account is refused, and a new one in its place takes the
        // e-mail with another id.
        if (logText().contains(QLatin1String("All emulators ready"))
            && !request("GET", m_rootUrl + QStringLiteral("/emulator/v1/projects/") + kProjectId
                                   + QStringLiteral("/config"), {})
                    .contains(QLatin1String("transport-error")))
            return true;
        QEventLoop loop;
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    *error = QStringLiteral("the emulator did not answer within %1 ms:\n").arg(timeoutMs) + logTail();
    stop();
    return false;
}

void IdentityEmulator::stop()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        if (!m_dataDir.isEmpty() && !exportData())
            qWarning("identity emulator: the accounts could not be written to %s", qPrintable(m_dataDir));
        const pid_t group = pid_t(m_process->processId());
        ::kill(-group, SIGTERM);
        if (!m_process->waitForFinished(8000)) {
            ::kill(-group, SIGKILL);
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
    m_rootUrl.clear();
    m_hubUrl.clear();
}

bool IdentityEmulator::exportData() const
{
    if (m_dataDir.isEmpty() || m_hubUrl.isEmpty())
        return false;
    // The export goes beside the folder and then takes its place, so the
    // folder always holds one whole export, the last or the one before.
    const QString data = QDir(m_dataDir).absolutePath();
    const QString next = data + QStringLiteral(".next");
    const QString old = data + QStringLiteral(".old");
    const QJsonObject reply = request("POST", m_hubUrl + QStringLiteral("/_admin/export"),
                                      {{QLatin1String("path"), next},
                                       {QLatin1String("initiatedBy"), QStringLiteral("tlm")}},
                                      kExportTimeoutMs);
    if (reply.value(QLatin1String("message")).toString() != QLatin1String("OK") || !holdsExport(next))
        return false;
    QDir(old).removeRecursively();
    if (QFileInfo::exists(data) && !QDir().rename(data, old))
        return false;
    if (!QDir().rename(next, data)) {
        QDir().rename(old, data);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

bool IdentityEmulator::holdsExport(const QString &dir)
{
    return QFileInfo::exists(QDir(dir).filePath(QStringLiteral("firebase-export-metadata.json")));
}

void IdentityEmulator::recoverDataDir() const
{
    // A stop that was cut short between the two renames of exportData()
    // leaves the export in .next (whole once it holds its metadata) or the
    // one before in .old.
    const QString data = QDir(m_dataDir).absolutePath();
    const QString next = data + QStringLiteral(".next");
    const QString old = data + QStringLiteral(".old");
    if (!holdsExport(data)) {
        for (const QString &candidate : {next, old}) {
            if (holdsExport(candidate)) {
                QDir(data).removeRecursively();
                QDir().rename(candidate, data);
                break;
            }
        }
    }
    QDir(next).removeRecursively();
    QDir(old).removeRecursively();
    QDir().mkpath(data);
}

QString IdentityEmulator::identityBaseUrl() const
{
    return m_rootUrl + QStringLiteral("/identitytoolkit.googleapis.com/v1");
}

QString IdentityEmulator::secureTokenBaseUrl() const
{
    return m_rootUrl + QStringLiteral("/securetoken.googleapis.com/v1");
}

QList<IdentityEmulator::OobCode> IdentityEmulator::oobCodes(const QString &email) const
{
    const QJsonObject reply = request(
        "GET", m_rootUrl + QStringLiteral("/emulator/v1/projects/") + kProjectId + QStringLiteral("/oobCodes"), {});
    QList<OobCode> codes;
    for (const QJsonValue &value : reply.value(QLatin1String("oobCodes")).toArray()) {
        const QJsonObject code = value.toObject();
        OobCode entry{code.value(QLatin1String("email")).toString(),
                      code.value(QLatin1String("requestType")).toString(),
                      code.value(QLatin1String("oobCode")).toString()};
        if (email.isEmpty() || entry.email.compare(email, Qt::CaseInsensitive) == 0)
            codes.append(entry);
    }
    return codes;
}

bool IdentityEmulator::clearAccounts() const
{
    const QJsonObject reply = request(
        "DELETE", m_rootUrl + QStringLiteral("/emulator/v1/projects/") + kProjectId + QStringLiteral("/accounts"), {});
    return !reply.contains(QLatin1String("error")) && !reply.contains(QLatin1String("transport-error"));
}

bool IdentityEmulator::setImprovedEmailPrivacy(bool on) const
{
    const QJsonObject body{{QLatin1String("emailPrivacyConfig"),
                            QJsonObject{{QLatin1String("enableImprovedEmailPrivacy"), on}}}};
    const QJsonObject reply = request(
        "PATCH", m_rootUrl + QStringLiteral("/emulator/v1/projects/") + kProjectId + QStringLiteral("/config"), body);
    return reply.value(QLatin1String("emailPrivacyConfig"))
               .toObject()
               .value(QLatin1String("enableImprovedEmailPrivacy"))
               .toBool(!on)
        == on;
}

QJsonObject IdentityEmulator::callIdentity(const QString &method, const QJsonObject &body) const
{
    return request("POST", identityBaseUrl() + QLatin1Char('/') + method + QStringLiteral("?key=test"), body);
}

QJsonObject IdentityEmulator::request(const QByteArray &verb, const QString &url,
                                      const QJsonObject &body, int timeoutMs) const
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    QByteArray payload;
    if (!body.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    QNetworkReply *reply = network.sendCustomRequest(request, verb, payload);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->readAll();
    reply->deleteLater();
    if (status == 0)
        return {{QLatin1String("transport-error"), reply->errorString()}};
    return QJsonDocument::fromJson(data).object();
}

QString IdentityEmulator::logText() const
{
    if (!m_dir)
        return {};
    QFile log(m_dir->filePath(QStringLiteral("emulator.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}

QString IdentityEmulator::logTail() const
{
    return logText().right(3000);
}
