/*
 * Hands the same double to all players, then sets up the device and location players in the
 * constructor body. The QN55Q60C entry carries the model that the seeded living-room TV reports.
 */
#include "tests/support/family/family_service_players.h"

FamilyServicePlayers::FamilyServicePlayers(FamilyServiceDouble &service)
    : devices(service), edits(service), pairing(service), requests(service), actions(service), locations(service), members(service), chats(service),
      tvs(service, QJsonArray{QJsonObject{{"id", "living"}, {"label", "Living room TV"}, {"model", "QN55Q60C"}},
                              QJsonObject{{"id", "bedroom"}, {"label", "Bedroom TV"}, {"model", "UE43AU7100"}}}),
      updates(service)
{
    devices.playEveryDevice();
    locations.setOnline(std::nullopt);
    locations.setAnswer(LocationPlayer::Answer::report, 1, 1500);
    locations.setJitterMetres(10);
}
