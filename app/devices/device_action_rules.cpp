#include "app/devices/device_action_rules.h"

#include "app/service/app_state_store.h"
#include "app/kit/access_rules.h"
#include "app/kit/current_device.h"

bool deviceCardActionsAllowed(const AppStateStore &state)
{
    const ChildDevice *current = currentDevice(state);
    if (!current)
        return state.role != MemberRole::view;
    return canManageDevice(state, *current);
}
