#include "host/diagnostics_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <mutex>

namespace {

constexpr qint64 kMaxLogSize = 1024 * 1024;

// Messages may come from any thread (media libraries log from their own).
std::mutex logMutex;
std::FILE *logFile = nullptr;
QtMessageHandler previousHandler = nullptr;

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

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        std::lock_guard lock(logMutex);
        if (logFile) {
            const QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
                                    + levelName(type) + ' ' + (context.category ? context.category : "default")
                                    + ": " + message.toUtf8() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), logFile);
            std::fflush(logFile);
        }
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QString installDiagnosticsLog()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("tlm_parent.log"));
    if (!QDir().mkpath(folder))
        return {};
    if (QFileInfo(path).size() > kMaxLogSize) {
        QFile::remove(path + QLatin1String(".1"));
        QFile::rename(path, path + QLatin1String(".1"));
    }
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "a");
    if (!file)
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        std::lock_guard lock(logMutex);
        logFile = file;
    }
    previousHandler = qInstallMessageHandler(handleMessage);
    return path;
}
