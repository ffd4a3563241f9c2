#pragma once

class FamilyStore;

// Whether the permission and running-app cards offer their buttons: the
// current device's manage right, or, without a current device, any role
// but view.
bool deviceCardActionsAllowed(const FamilyStore &state);
