#include "app/account/lock_destinations.h"

#include "app/account/app_update_controller.h"
#include "app/account/local_lock_controller.h"
#include "app/account/update_download_dialog.h"
#include "app/home/home_destinations.h"
#include "app/kit/navigation_kit.h"

#include <QPointer>

void registerLockDestinations(LocalLockController *lock, AppUpdateController *updates,
                              SecuritySettingsPage::Account account)
{
    setHomeDestination(QStringLiteral("security"), [lock = QPointer<LocalLockController>(lock),
                                                    account](const HomeContext &home) {
        if (lock)
            openAdaptiveScreen(new SecuritySettingsPage(lock, account), home.context);
    });
    setHomeDestination(QStringLiteral("update"), [updates = QPointer<AppUpdateController>(updates)](const HomeContext &home) {
        if (updates)
            installUpdateWithFeedback(home.context, updates);
    });
}
