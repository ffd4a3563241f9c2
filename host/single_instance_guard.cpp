#include "host/single_instance_guard.h"

#include "host/host_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

QString SingleInstanceGuard::sessionInstanceName()
{
    QString name = QStringLiteral("WrenhollowParent");
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    session.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    if (!session.isEmpty())
        name += QLatin1Char('-') + session;
    return name;
}

namespace {
// A program's file name is short; anything longer is cut.
constexpr qsizetype kMaxNameBytes = 1024;
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &name, const QString &folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder),
      m_name(name)
{
    if (m_folder.isEmpty())
        m_folder = QDir::tempPath();
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    m_server.close();
}

QString SingleInstanceGuard::lockPath() const
{
    return QDir(m_folder).filePath(m_name + QLatin1String(".lock"));
}

QString SingleInstanceGuard::serverPath() const
{
    return QDir(m_folder).filePath(m_name + QLatin1String(".socket"));
}

bool SingleInstanceGuard::acquire()
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock is stale only when its process is gone, however old it is.
    m_lock->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(0)) {
            listen();
            return true;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            qCWarning(lcHost) << "single-instance lock unavailable, starting anyway:" << m_lock->error();
            return true;
        }
        // A process id that came back to us belongs to a crashed instance.
        qint64 pid = 0;
        if (m_lock->getLockInfo(&pid, nullptr, nullptr) && pid == QCoreApplication::applicationPid())
            m_lock->removeStaleLockFile();
        else
            break;
    }
    return false;
}

void SingleInstanceGuard::listen()
{
    // Holding the lock, any socket file left is a crashed instance's.
    QLocalServer::removeServer(serverPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(serverPath())) {
        qCWarning(lcHost) << "cannot listen for later starts:" << m_server.errorString();
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            // The later start writes its program's name, then hangs up.
            auto answer = [this, socket] {
                const QString name = QString::fromUtf8(socket->readAll().left(kMaxNameBytes)).trimmed();
                socket->deleteLater();
                qCInfo(lcHost) << "another start asked for the window";
                Q_EMIT handOverRequested(name);
            };
            if (socket->state() == QLocalSocket::UnconnectedState)
                answer();
            else
                connect(socket, &QLocalSocket::disconnected, this, answer);
        }
    });
}

void SingleInstanceGuard::handOver(const QString &programName)
{
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(2000)) {
        qCInfo(lcHost) << "another instance runs but does not answer";
        return;
    }
    socket.write(programName.toUtf8().left(kMaxNameBytes));
    socket.waitForBytesWritten(1000);
    qCInfo(lcHost) << "another instance runs; handed over to it";
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}
