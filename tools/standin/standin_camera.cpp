/*
 * Gives the player's camera child two cameras, with "front" as the facing it starts from.
 */
#include "tools/standin/standin_camera.h"

#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/child_camera.h"

void playDemoCameras(LiveSessionPlayer &player)
{
    peer::CameraChildOptions options;
    options.cameras = 2;
    options.facing = QStringLiteral("front");
    player.setCameraChild(options);
}
