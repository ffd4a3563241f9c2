#pragma once

#include "tests/support/family/child_device_player.h"
#include "tests/support/family/child_request_player.h"
#include "tests/support/family/device_action_player.h"
#include "tests/support/family/device_edit_player.h"
#include "tests/support/family/family_chat_player.h"
#include "tests/support/family/family_members_player.h"
#include "tests/support/family/location_player.h"
#include "tests/support/family/pairing_player.h"
#include "tests/support/family/tv_link_player.h"
#include "tests/support/family/update_manifest_player.h"

// Every player of the family service at once, over every device of the
// served family: what the stand-in runs, and what a test takes that wants
// the whole service rather than one feature's routes. Made once the double
// listens, since some addresses it hands out carry the port.
struct FamilyServicePlayers {
    explicit FamilyServicePlayers(FamilyServiceDouble &service);

    ChildDevicePlayer devices;
    DeviceEditPlayer edits;
    PairingPlayer pairing;
    ChildRequestPlayer requests;
    DeviceActionPlayer actions;
    // A located device reports a fresh fix a little later, a few metres on.
    LocationPlayer locations;
    FamilyMembersPlayer members;
    FamilyChatPlayer chats;
    // The TV maker's account holds the seeded living-room TV and one not added yet.
    TvLinkPlayer tvs;
    UpdateManifestPlayer updates;
};
