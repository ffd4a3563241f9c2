#include "app/devices/device_action_rules.h"

#include "app/service/app_state_store.h"
#include "app/shell/access_rules.h"
#include "app/shell/current_device.h"

bool deviceCardActionsAllowed(const AppStateStore &state)
{
    const ChildDevice *current = currentDevice(state);
    if (!current)
        return state.role != MemberRole::view;
    return canManageDevice(state, *current);
}
