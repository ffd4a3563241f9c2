/*
 * Creates the shared lock controller on demand; the QPointer turns null once the application
 * object deletes its child, so a later call builds a new one instead of returning a dangling
 * reference.
 */
#include "app/account/app_local_lock.h"

#include "app/account/local_lock_controller.h"
#include "app/account/store_lock_preferences.h"
#include "platform/localauth/unsupported_local_authenticator.h"

#include <QCoreApplication>
#include <QPointer>

LocalLockController &appLocalLock()
{
    static QPointer<LocalLockController> controller;
    if (!controller)
        controller = new LocalLockController(std::make_shared<StoreLockPreferences>(),
                                             std::make_shared<UnsupportedLocalAuthenticator>(),
                                             QCoreApplication::instance());
    return *controller;
}
