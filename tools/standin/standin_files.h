#pragma once

class LiveSessionPlayer;

// The demo computer's files: a folder with Documents, Pictures and
// Downloads (a few real files of each kind, a sub-folder, an empty folder)
// served to the file browser and to "Get file from child".
void serveDemoFolder(LiveSessionPlayer &player);
