#pragma once

#include "app/account/security_settings_page.h"

class AppUpdateController;
class LocalLockController;

// Registers what the home screen's menu opens from the local lock and the
// self-update: "security" (the security page) and the update entries below.
void registerLockDestinations(LocalLockController *lock, AppUpdateController *updates,
                              SecuritySettingsPage::Account account);

// What the home screen offers of the self-update: "update" (this program's
// newer release, installed with its download on screen, offered while one
// is known), "checkUpdate" (the check-for-updates dialog), and the check
// when a home screen starts.
void registerUpdateDestinations(AppUpdateController *updates);

// The home screen's lifecycle observer: back in the foreground, the update
// check runs again (throttled by the controller); other states do nothing.
void onHomeResumed(AppUpdateController *updates, bool foreground);
