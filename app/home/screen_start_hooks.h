#pragma once

#include "app/service/child_device.h"

#include <QString>

#include <functional>
#include <optional>

class FamilyStore;
class QWidget;
class Screen;

// The folder for files received from a child device: one process-wide
// value, none until the preference "files_save_dir" is read (or the folder
// chooser sets it). None means the default folder.
inline constexpr char kFilesSaveDirKey[] = "files_save_dir";
const std::optional<QString> &filesSaveFolderSetting();
void setFilesSaveFolderSetting(std::optional<QString> folder);

// Calls onChange(true) when the application comes to the foreground and
// onChange(false) when it leaves it, for as long as `screen` lives.
void observeAppLifecycle(QWidget *screen, std::function<void(bool foreground)> onChange);

// The remote-files screen's start: observe the lifecycle, start its file
// session, then take a non-empty "files_save_dir" as the save folder and
// rebuild the screen, while it is still shown. A failing preferences store
// leaves the setting as it was.
void startFilesScreen(Screen *screen, std::function<void(bool)> onLifecycle, const std::function<void()> &initFilesScreen);

// The smart-TV screen's start: observe the lifecycle and, when the family's
// smart-TV state allows listing TVs, start fetching the linked ones.
void startTvScreen(Screen *screen, std::function<void(bool)> onLifecycle, bool mayListTvs,
                   const std::function<void()> &fetchLinkedTvs);

// The camera screen's start: a member who may change the device starts the
// camera session; for any other the session fails at once with
// "forbidden" (markForbidden), and nothing is sent.
void startCameraScreen(bool canEdit, const std::function<void()> &start, const std::function<void()> &markForbidden);

// On every change of the camera session: once it is neither starting nor
// connected, talking stops and a talk session still running ends
// (endTalk); then the screen updates (refresh).
void followCameraSession(bool cameraActive, bool &talking, const std::function<void()> &endTalk,
                         const std::function<void()> &refresh);
