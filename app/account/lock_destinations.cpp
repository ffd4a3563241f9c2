/*
 * Connects the local lock and the update controller to the home screen by handing it named
 * callbacks: what its menu can open, a source for the version of a known update, and a hook for
 * its start. Registering opens and checks nothing; the work begins when the home screen calls
 * back. The callbacks hold the controllers through QPointer, because they stay registered after
 * these functions return and a controller may be gone by then.
 */
#include "app/account/lock_destinations.h"

#include "app/account/app_update_controller.h"
#include "app/account/local_lock_controller.h"
#include "app/account/update_check_flow.h"
#include "app/account/update_download_dialog.h"
#include "app/service/detached_task.h"
#include "app/home/home_destinations.h"
#include "app/home/screen_start_hooks.h"
#include "app/kit/navigation_kit.h"

#include <QPointer>

namespace {

// Gives startDetached a plain task to run; whatever checkForUpdate yields is dropped here.
QCoro::Task<> checkInBackground(AppUpdateController *updates)
{
    co_await updates->checkForUpdate();
}

} // namespace

void onHomeResumed(AppUpdateController *updates, bool foreground)
{
    if (foreground && updates)
        startDetached(checkInBackground(updates));
}

void registerLockDestinations(LocalLockController *lock, AppUpdateController *updates,
                              SecuritySettingsPage::Account account)
{
    setHomeDestination(QStringLiteral("security"), [lock = QPointer<LocalLockController>(lock),
                                                    account](const HomeContext &home) {
        if (lock)
            openAdaptiveScreen(new SecuritySettingsPage(lock, account), home.context);
    });
    registerUpdateDestinations(updates);
}

void registerUpdateDestinations(AppUpdateController *controller)
{
    QPointer<AppUpdateController> updates(controller);
    setHomeDestination(QStringLiteral("update"), [updates](const HomeContext &home) {
        if (updates)
            installUpdateWithFeedback(home.context, updates);
    });
    setHomeDestination(QStringLiteral("checkUpdate"), [updates](const HomeContext &home) {
        startDetached(showUpdateCheckDialog(home.context, updates));
    });
    // The menu's update entry, while a newer release is known.
    setAvailableUpdateSource([updates]() -> std::optional<QString> {
        // Read afresh on each call, so a missing controller and no known release both end as
        // nullopt.
        const auto entry = updates ? updates->availableAppUpdate() : std::nullopt;
        return entry ? std::optional<QString>(entry->version) : std::nullopt;
    });
    // The home screen checks at its start and whenever the app comes back
    // to the foreground; the controller asks the site at most every six hours.
    setHomeStartHook(QStringLiteral("updateCheck"), [updates](QWidget *home) {
        if (!updates)
            return;
        startDetached(checkInBackground(updates));
        // The check above covers the start, the observer each later return to the foreground.
        observeAppLifecycle(home, [updates = QPointer<AppUpdateController>(updates)](bool foreground) {
            onHomeResumed(updates, foreground);
        });
    });
}
