/*
 * Finds the home screen's device in the store's state by a linear search for the selected id.
 */
#include "app/kit/current_device.h"

#include "app/service/family_store.h"

const ChildDevice *currentDevice(const FamilyStore &state)
{
    if (state.state().devices.isEmpty())
        return nullptr;
    if (state.state().selectedDeviceId) {
        for (const ChildDevice &device : state.state().devices)
            if (device.id == *state.state().selectedDeviceId)
                return &device;
    }
    // Also reached when the selected id matches no device in the list.
    return &state.state().devices.first();
}
