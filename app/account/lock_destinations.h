#pragma once

#include "app/account/security_settings_page.h"

class AppUpdateController;
class LocalLockController;

// Registers what the home screen's menu opens from the local lock and the
// self-update: "security" (the security page) and "update" (this program's
// newer release, installed with its download on screen).
void registerLockDestinations(LocalLockController *lock, AppUpdateController *updates,
                              SecuritySettingsPage::Account account);
