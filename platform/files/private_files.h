#pragma once

#include <QString>

#include <sys/types.h>

#include <functional>
#include <optional>

// Files and folders that hold anything of the user (settings, the log,
// caches, downloads, received files) are private: folders 0700, files
// 0600, owned by the user who runs the program. Nothing here follows a
// symbolic link: a link where a private folder or file belongs is refused,
// never used and never changed.

enum class PrivatePlace {
    Ready,       // private to this user now
    Refused,     // a link, another owner's, or not what it should be: left as it is
    Unavailable, // could not be made (no space, no permission, ...)
};

// Makes `path` a private folder. Missing folders on the way are created
// 0700. An existing folder of this user with a wider mode is narrowed in
// place to 0700, and everything of this user inside it to 0700 (folders) and
// 0600 (files), so nothing already stored is lost. A link, something that
// is not a folder, or a folder of another owner is refused and left as it
// is.
PrivatePlace ensurePrivateFolder(const QString &path);

// A new private folder with a name no one could guess: `prefix` followed by
// six random characters, inside `parent` (mkdtemp). "" when it cannot be
// made.
QString makeFreshPrivateFolder(const QString &parent, const QString &prefix);

enum class PrivateOpen {
    CreateNew,      // write only; fails when anything stands at the name (O_EXCL)
    CreateOrAppend, // append to this user's regular file (narrowed to 0600), or CreateNew
    ReadOnly,       // read this user's regular file
};

// Opens a file in a private folder without following a link (O_NOFOLLOW,
// O_CLOEXEC). New files are 0600. An existing file must be a regular file
// of this user with one name. Yields the descriptor, or -1.
int openPrivateFile(const QString &path, PrivateOpen how);

// Creates an empty private file at `path` when nothing is there; narrows an
// existing regular file of this user to 0600. A link, another owner's file,
// a second name of a file or a pipe is refused.
PrivatePlace ensurePrivateFile(const QString &path);

// Removes `path`'s files and the folder itself, following no link; for a
// folder made by makeFreshPrivateFolder that must leave nothing behind.
void removePrivateFolder(const QString &path);

// Settings or the log found their place refused and are not kept this run;
// the parent is told once. The program and its application library each
// hold a copy of this code; both see the same answer.
void noteSettingsCannotBeSaved();
bool settingsCannotBeSaved();

// For tests that cannot make a folder of another user: the owner that
// `path` is taken to have (none: its real owner).
void setOwnerOverrideForTesting(std::function<std::optional<uid_t>(const QString &path)> owner);
