#pragma once

class QString;

class LiveSessionPlayer;

// The demo computer's files: a folder with Documents, Pictures and
// Downloads (a few real files of each kind, a sub-folder, an empty folder)
// served to the file browser and to "Get file from child" from `folder` (in
// the stand-in's private state folder), named as the PC's own
// C:\Users\Minh\Documents and so on.
void serveDemoFolder(LiveSessionPlayer &player, const QString &folder);
