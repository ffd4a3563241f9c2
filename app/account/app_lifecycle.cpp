/*
 * Translates Qt's application state for the lock; only ApplicationInactive looks at
 * allWindowsHidden, and a value outside the four cases counts as inactive.
 */
#include "app/account/app_lifecycle.h"

AppLifecycle appLifecycleFor(Qt::ApplicationState state, bool allWindowsHidden)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycle::resumed;
    case Qt::ApplicationSuspended:
        return AppLifecycle::paused;
    case Qt::ApplicationHidden:
        return AppLifecycle::hidden;
    case Qt::ApplicationInactive:
        return allWindowsHidden ? AppLifecycle::hidden : AppLifecycle::inactive;
    }
    return AppLifecycle::inactive;
}
