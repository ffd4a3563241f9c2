#include "app/kit/controller_teardown.h"

#include "app/service/app_state_store.h"

void disposeAppStateStore(AppStateStore *store)
{
    if (!store)
        return;
    // The store cancels its subscription and keep-alive timer, closes the
    // own socket and (over a copy of their ids) every shared-family socket,
    // and releases its observers, in that order; it is idempotent.
    store->dispose();
}
