#include "app/devices/device_action_rules.h"

#include "app/service/family_store.h"
#include "app/kit/access_rules.h"
#include "app/kit/current_device.h"

bool deviceCardActionsAllowed(const FamilyStore &state)
{
    const ChildDevice *current = currentDevice(state);
    if (!current)
        return state.state().role != MemberRole::view;
    return canManageDevice(state, *current);
}
