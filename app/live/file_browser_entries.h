#pragma once

#include "app/live/remote_files_session.h"

#include <QList>
#include <QString>

enum class FsSort { name, newest, largest };
QString toString(FsSort sort);
// "s.name", "s.newest", "s.largest".
QString sortTextKey(FsSort sort);

enum class FileTypeIcon { folder, image, video, audio, pdf, text, spreadsheet, presentation, archive, package, generic };
FileTypeIcon fileTypeIcon(const RemoteFileEntry &entry);
QString fileTypeGlyph(FileTypeIcon icon);
QString toString(FileTypeIcon icon);

// The last part of a path split at "/" and "\", or the path itself.
QString folderTitle(const QString &path);
// Folders first; then by the sort (names lower-cased, by character codes).
bool compareEntries(const RemoteFileEntry &a, const RemoteFileEntry &b, FsSort sort);
// The positions of `entries` in the order of the sort (equal entries keep
// their listed order).
QList<int> sortedOrder(const QList<RemoteFileEntry> &entries, FsSort sort);
QList<RemoteFileEntry> sortEntries(QList<RemoteFileEntry> entries, FsSort sort);
// "dd/MM/yyyy HH:mm" in local time (empty without a time); a file's size first.
QString entryDetailsText(const RemoteFileEntry &entry);
