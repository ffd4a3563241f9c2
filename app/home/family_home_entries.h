#pragma once

#include "app/family/family_members_screen.h"

// Puts the family's screens where the home screen and the device card
// reach them: the "groups" and "members" destinations, the chat notices
// and groups load among the home start steps, the family refresh when the
// application comes back to the foreground, and the device card's
// "Message" button. `localLock` confirms removing a co-manager.
void registerFamilyHomeEntries(FamilyMembersScreen::LocalLockConfirm localLock = {});
