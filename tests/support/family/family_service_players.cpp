#include "tests/support/family/family_service_players.h"

FamilyServicePlayers::FamilyServicePlayers(FamilyServiceDouble &service)
    : devices(service), edits(service), pairing(service), requests(service), actions(service), members(service)
{
    devices.playEveryDevice();
}
