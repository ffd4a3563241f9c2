#include "app/account/confirm_with_local_lock.h"

#include "app/account/local_lock_controller.h"

QCoro::Task<bool> confirmWithLocalLock(LocalLockController &controller, QString reason, PinDialogOpener openPinDialog)
{
    // The controller lives for the process; the opener is the caller's.
    if (!controller.state().hasPin() || !controller.state().confirmSensitive)
        co_return true;
    if (controller.state().useBio) {
        // Awaited as a statement: GCC 12 leaks frames awaited inside a short-circuit test.
        const bool authenticated = co_await controller.authenticateWithSystem(reason);
        if (authenticated)
            co_return true;
    }
    if (!openPinDialog)
        co_return false;
    const bool confirmed = co_await openPinDialog(reason);
    co_return confirmed;
}
