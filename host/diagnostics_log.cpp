#include "host/diagnostics_log.h"

#include "platform/files/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

// Messages may come from any thread (media libraries log from their own).
std::mutex logMutex;
int logFd = -1;
qint64 logSize = 0;
QString logPath;
QtMessageHandler previousHandler = nullptr;
bool handlerInstalled = false;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

// Under logMutex: the full log becomes the ".1" file and a new one begins.
// When the new one cannot be made, messages go to standard error only.
void rotate()
{
    ::close(logFd);
    logFd = -1;
    logSize = 0;
    const QByteArray current = QFile::encodeName(logPath);
    const QByteArray previous = current + ".1";
    ::unlink(previous.constData());
    if (::rename(current.constData(), previous.constData()) == 0)
        logFd = openPrivateFile(logPath, PrivateOpen::CreateNew);
}

void writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(logFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
        logSize += n;
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        std::lock_guard lock(logMutex);
        if (logFd >= 0) {
            const QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
                                    + levelName(type) + ' ' + (context.category ? context.category : "default")
                                    + ": " + message.toUtf8() + '\n';
            writeAll(line);
            if (logSize >= kDiagnosticsLogLimit)
                rotate();
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

bool isRefused(int error)
{
    return error == ELOOP || error == EPERM || error == ENXIO;
}

} // namespace

QString installDiagnosticsLog()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("tlm_parent.log"));
    std::lock_guard lock(logMutex);
    if (logFd >= 0)
        ::close(logFd);
    logFd = -1;
    logPath = path;
    const PrivatePlace place = ensurePrivateFolder(folder);
    if (place == PrivatePlace::Refused)
        noteSettingsCannotBeSaved();
    if (place != PrivatePlace::Ready)
        return {};
    logFd = openPrivateFile(path, PrivateOpen::CreateOrAppend);
    if (logFd < 0) {
        if (isRefused(errno))
            noteSettingsCannotBeSaved();
        return {};
    }
    struct stat st {};
    logSize = ::fstat(logFd, &st) == 0 ? st.st_size : 0;
    if (logSize >= kDiagnosticsLogLimit)
        rotate();
    if (!handlerInstalled) {
        handlerInstalled = true;
        previousHandler = qInstallMessageHandler(handleMessage);
    }
    return logFd >= 0 ? path : QString();
}
