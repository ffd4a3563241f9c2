#include "app/kit/current_device.h"

#include "app/service/app_state_store.h"

const ChildDevice *currentDevice(const AppStateStore &state)
{
    if (state.devices.isEmpty())
        return nullptr;
    if (state.selectedDeviceId) {
        for (const ChildDevice &device : state.devices)
            if (device.id == *state.selectedDeviceId)
                return &device;
    }
    return &state.devices.first();
}
