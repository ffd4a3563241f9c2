#pragma once

#include <QString>

#include <functional>

// Opens a received file with the desktop's program for it. A file that
// would run as a program (a launcher, a script, an executable, any file
// with an execute bit) is never opened: its folder is shown instead. A
// missing file shows its parent folder. Failures are ignored.
void openLocalFile(const QString &path);
// Shows the file selected in the file manager (org.freedesktop.FileManager1
// ShowItems), else opens its folder; a folder opens itself.
void showInFolder(const QString &path);

// True for a file that the desktop would run rather than open.
bool isLaunchableFile(const QString &path);

// Tests: receives ("open", path), ("select", path) or ("folder", path)
// instead of the desktop doing anything; an empty function restores it.
void setLocalOpenerForTesting(std::function<void(const QString &action, const QString &path)> opener);
