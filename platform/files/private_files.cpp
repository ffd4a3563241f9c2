#include "platform/files/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// Deep enough for any cache layout; a deeper tree is left as it is.
constexpr int kMaxNarrowDepth = 16;

// The program and its application library each hold a copy of this code;
// the flag lives on the one application object so both see it.
constexpr char kUnsavedProperty[] = "tlmSettingsCannotBeSaved";

std::function<std::optional<uid_t>(const QString &)> &ownerOverride()
{
    static std::function<std::optional<uid_t>(const QString &)> owner;
    return owner;
}

bool &unsavedWithoutApplication()
{
    static bool unsaved = false;
    return unsaved;
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool ownedByUser(const QString &path, const struct stat &st)
{
    if (ownerOverride()) {
        if (const std::optional<uid_t> owner = ownerOverride()(cleanAbsolute(path)))
            return *owner == ::geteuid();
    }
    return st.st_uid == ::geteuid();
}

void closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Narrows what this user owns inside an already private folder; links and
// other owners' entries are skipped, never followed.
void narrowContents(int dirFd, int depth)
{
    if (depth > kMaxNarrowDepth)
        return;
    const int listFd = ::dup(dirFd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
            continue;
        struct stat st {};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != ::geteuid())
            continue;
        const bool folder = S_ISDIR(st.st_mode);
        if (!folder && !S_ISREG(st.st_mode))
            continue;
        const int fd = ::openat(dirFd, name,
                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (folder ? O_DIRECTORY : 0));
        if (fd < 0)
            continue;
        // The entry may have been replaced since it was looked at.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && S_ISDIR(st.st_mode) == folder) {
            ::fchmod(fd, folder ? kFolderMode : kFileMode);
            if (folder)
                narrowContents(fd, depth + 1);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates the missing folders above `path` (0700); existing ones, links
// such as a linked home folder among them, are taken as they are.
bool makeParents(const QString &path)
{
    const QString parent = QFileInfo(path).path();
    if (parent == path || QFileInfo::exists(parent))
        return true;
    if (!makeParents(parent))
        return false;
    return ::mkdir(QFile::encodeName(parent).constData(), kFolderMode) == 0 || errno == EEXIST;
}

// Checks an opened file: a regular file of this user with one name.
bool isOwnRegularFile(const QString &path, int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ownedByUser(path, st);
}

} // namespace

PrivatePlace ensurePrivateFolder(const QString &path)
{
    const QString folder = cleanAbsolute(path);
    if (!makeParents(folder))
        return PrivatePlace::Unavailable;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), kFolderMode) != 0 && errno != EEXIST)
        return PrivatePlace::Unavailable;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? PrivatePlace::Refused : PrivatePlace::Unavailable;
    struct stat st {};
    PrivatePlace result = PrivatePlace::Ready;
    if (::fstat(fd, &st) != 0) {
        result = PrivatePlace::Unavailable;
    } else if (!ownedByUser(folder, st)) {
        result = PrivatePlace::Refused;
    } else if ((st.st_mode & 07777) != kFolderMode) {
        if (::fchmod(fd, kFolderMode) != 0)
            result = PrivatePlace::Unavailable;
        else if (st.st_mode & 0077)
            narrowContents(fd, 0);
    }
    ::close(fd);
    return result;
}

QString makeFreshPrivateFolder(const QString &parent, const QString &prefix)
{
    QByteArray name = QFile::encodeName(cleanAbsolute(parent) + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    // mkdtemp makes the folder 0700.
    if (!::mkdtemp(name.data()))
        return {};
    return QFile::decodeName(name);
}

int openPrivateFile(const QString &path, PrivateOpen how)
{
    const QByteArray name = QFile::encodeName(path);
    if (how == PrivateOpen::CreateNew) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        // The umask may have taken more than group and others.
        if (fd >= 0 && ::fchmod(fd, kFileMode) != 0) {
            closeKeepingErrno(fd);
            return -1;
        }
        return fd;
    }
    const int flags = how == PrivateOpen::ReadOnly ? O_RDONLY : O_WRONLY | O_APPEND;
    // Non-blocking, so that a pipe planted at the name cannot hold the open.
    int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT && how == PrivateOpen::CreateOrAppend) {
        fd = openPrivateFile(path, PrivateOpen::CreateNew);
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, O_APPEND);
        return fd;
    }
    if (fd < 0)
        return -1;
    if (!isOwnRegularFile(path, fd)) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    ::fcntl(fd, F_SETFL, how == PrivateOpen::ReadOnly ? 0 : O_APPEND);
    if (how == PrivateOpen::CreateOrAppend && ::fchmod(fd, kFileMode) != 0) {
        closeKeepingErrno(fd);
        return -1;
    }
    return fd;
}

PrivatePlace ensurePrivateFile(const QString &path)
{
    const int fd = openPrivateFile(path, PrivateOpen::CreateOrAppend);
    if (fd < 0)
        return errno == ELOOP || errno == EPERM || errno == ENXIO ? PrivatePlace::Refused : PrivatePlace::Unavailable;
    ::close(fd);
    return PrivatePlace::Ready;
}

void removePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (DIR *dir = ::fdopendir(::dup(fd))) {
        while (const dirent *entry = ::readdir(dir)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                ::unlinkat(fd, entry->d_name, 0);
        }
        ::closedir(dir);
    }
    ::close(fd);
    ::rmdir(name.constData());
}

void noteSettingsCannotBeSaved()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(kUnsavedProperty, true);
    else
        unsavedWithoutApplication() = true;
}

bool settingsCannotBeSaved()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        return app->property(kUnsavedProperty).toBool();
    return unsavedWithoutApplication();
}

void setOwnerOverrideForTesting(std::function<std::optional<uid_t>(const QString &path)> owner)
{
    ownerOverride() = std::move(owner);
}
