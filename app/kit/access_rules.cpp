/*
 * Decides what the signed-in member may do with a device by joining two separate tests, role and
 * feature scope. Whether the device belongs to another family picks the source of both: the
 * device's read-only flag and that family's membership, or the member's own role and permissions.
 * Nothing is cached, so an answer follows the store's state at the call.
 */
#include "app/kit/access_rules.h"

#include "app/service/family_store.h"
#include "app/service/child_device.h"
#include "app/service/device_status.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/screen_texts.h"
#include "app/kit/current_device.h"

bool canManageDevice(const FamilyStore &state, const ChildDevice &device)
{
    if (isInOtherFamily(state.state(), device))
        return !device.viewOnly;
    return state.state().role != MemberRole::view;
}

bool canEdit(const FamilyStore &state)
{
    if (const ChildDevice *device = currentDevice(state))
        return canManageDevice(state, *device);
    return state.state().role != MemberRole::view;
}

bool hasFeatureAccess(const FamilyStore &state, const ChildDevice &device, const QString &feature)
{
    std::optional<std::set<QString>> scope;
    if (isInOtherFamily(state.state(), device)) {
        for (const FamilyMembership &membership : state.state().memberships) {
            if (membership.familyId == device.familyId) {
                scope = membership.permissions;
                break;
            }
        }
    } else {
        scope = state.state().permissions;
    }
    // No scope admits, while a present but empty set refuses. With a scope of "lock" and "chat",
    // "lock" passes and "rules" does not.
    return !scope || scope->count(feature) > 0;
}

bool canUseDeviceFeature(const FamilyStore &state, const ChildDevice &device, const QString &feature)
{
    return canManageDevice(state, device) && hasFeatureAccess(state, device, feature);
}

bool canEditDeviceFromHome(const FamilyStore &state, const ChildDevice &device)
{
    return canUseDeviceFeature(state, device, QStringLiteral("devices")) && !isInOtherFamily(state.state(), device);
}

QString featureDeniedText()
{
    return memberScopeText(QStringLiteral("denied"));
}

bool isLiteChildApp(const DeviceStatus &status)
{
    // A status without a version counts as not lite, so deviceSupportsFeature then says yes.
    return status.agentVersion && status.agentVersion->endsWith(QLatin1String("-lite"));
}

bool deviceSupportsFeature(const DeviceStatus &status, const QString &feature)
{
    return !isLiteChildApp(status) || status.features.contains(feature);
}
