#include "app/kit/location_screen_start.h"

#include "app/service/family_store.h"

std::optional<ChildDevice> startLocationScreen(const FamilyStore &store, const QString &deviceId,
                                               const std::function<void()> &followLatestLocation,
                                               const std::function<void()> &loadTodaysPositions)
{
    std::optional<ChildDevice> device;
    if (const ChildDevice *held = store.state().device(deviceId))
        device = *held;
    if (followLatestLocation)
        followLatestLocation();
    if (loadTodaysPositions)
        loadTodaysPositions();
    return device;
}
