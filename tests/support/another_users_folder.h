#pragma once

#include "platform/files/private_files.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace tlmtest {

// Makes `path` a folder of another user, open to everyone (0777), as an
// attacker on the same machine would leave it: for real when running as
// root (owned by "nobody"), otherwise through the owner check's test hook,
// which the test clears with setOwnerOverrideForTesting({}).
inline bool makeAnotherUsersFolder(const QString &path, bool throughHook = false)
{
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 0777) != 0)
        return false;
    if (::geteuid() == 0 && !throughHook)
        return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
    const QString owned = QDir::cleanPath(path);
    setOwnerOverrideForTesting([owned](const QString &asked) -> std::optional<uid_t> {
        return asked == owned ? std::optional<uid_t>(::geteuid() + 1) : std::nullopt;
    });
    return true;
}

// The mode bits of `path` itself (a link is not followed); 0 when absent.
inline mode_t modeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

} // namespace tlmtest
