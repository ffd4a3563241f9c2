#include "app/live/file_transfer_sink.h"

#include "app/live/file_transfer_protocol.h"
#include "platform/files/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

QString &viewFolderOverride()
{
    static QString folder;
    return folder;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// Renames without ever replacing what stands at `to`: false with EEXIST
// when the name is taken.
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a new link fails on a taken name.
    if (::link(a.constData(), b.constData()) != 0)
        return false;
    ::unlink(a.constData());
    return true;
}

// Creates and opens each of `parts` below `folder` in turn, never through a
// symbolic link: a link planted among them would send the files elsewhere.
// The folder itself is the parent's choice and may be a link.
bool makeSubfoldersNoFollow(const QString &folder, const QStringList &parts)
{
    int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QString &part : parts) {
        if (fd < 0)
            return false;
        const QByteArray name = QFile::encodeName(part);
        if (::mkdirat(fd, name.constData(), 0777) != 0 && errno != EEXIST) {
            ::close(fd);
            return false;
        }
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

TransferSink::TransferSink(QString folder, QString name, QString finalPath, int fd)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_finalPath(std::move(finalPath)), m_fd(fd), m_writer(&writeAll)
{
}

TransferSink::~TransferSink()
{
    if (!m_completed)
        discard();
}

std::unique_ptr<TransferSink> TransferSink::reserve(const QString &folder, const QString &name)
{
    // Another transfer may create the same part file between the check and
    // the creation: the exclusive creation then fails and the next name is tried.
    for (int tries = 0; tries < 64; ++tries) {
        QString path;
        try {
            path = uniqueFilePath(folder, name);
        } catch (const std::exception &) {
            return nullptr;
        }
        const int fd = openPrivateFile(path + QStringLiteral(".part"), PrivateOpen::CreateNew);
        if (fd >= 0)
            return std::unique_ptr<TransferSink>(new TransferSink(folder, name, path, fd));
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

void TransferSink::closeFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool TransferSink::write(const QByteArray &bytes)
{
    if (m_fd < 0 || !m_writer(m_fd, bytes))
        return false;
    m_written += bytes.size();
    return true;
}

bool TransferSink::complete()
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0) {
        closeFd();
        return false;
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0)
        return false;
    for (int tries = 0; tries < 64; ++tries) {
        if (renameNoReplace(partPath(), m_finalPath)) {
            m_completed = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
        // Taken meanwhile: the part file keeps its name, the final name moves on.
        const QString part = partPath();
        QString next;
        try {
            next = uniqueFilePath(m_folder, m_name);
        } catch (const std::exception &) {
            return false;
        }
        if (!renameNoReplace(part, next + QStringLiteral(".part")))
            return false;
        m_finalPath = next;
    }
    return false;
}

void TransferSink::discard()
{
    closeFd();
    if (!m_completed)
        ::unlink(QFile::encodeName(partPath()).constData());
    m_completed = true;
}

QString filesSaveFolder(const std::optional<QString> &configured)
{
    if (configured && !configured->isEmpty())
        return *configured;
    QString base = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("Tarnevolt Lumenfold"));
}

std::unique_ptr<TransferSink> resolveSaveSink(const QString &name, const std::optional<QString> &configured,
                                              const std::optional<QString> &subfolder)
{
    QString folder = filesSaveFolder(configured);
    if (folder.isEmpty())
        return nullptr;
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return nullptr;
    if (subfolder) {
        QStringList parts;
        for (const QString &part : subfolder->split(QLatin1Char('/'), Qt::SkipEmptyParts))
            parts << safeLocalName(part);
        if (!makeSubfoldersNoFollow(folder, parts))
            return nullptr;
        for (const QString &part : std::as_const(parts))
            folder = QDir(folder).filePath(part);
    }
    return TransferSink::reserve(folder, name);
}

void setFilesViewFolderForTesting(const QString &folder)
{
    viewFolderOverride() = folder;
}

QString filesViewFolder()
{
    QString folder = viewFolderOverride();
    if (folder.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            return {};
        folder = QDir(cache).filePath(QStringLiteral("tlm-parent/viewed-files"));
    }
    return ensurePrivateFolder(folder) == PrivatePlace::Ready ? folder : QString();
}

std::unique_ptr<TransferSink> resolveViewSink(const QString &name)
{
    const QString folder = filesViewFolder();
    if (folder.isEmpty())
        return nullptr;
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addSecs(-24 * 3600);
    const QFileInfoList old = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : old) {
        if (file.lastModified().toUTC() < dayAgo)
            QFile::remove(file.filePath());
    }
    return TransferSink::reserve(folder, name);
}
