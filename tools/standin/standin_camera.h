#pragma once

class LiveSessionPlayer;

// The demo devices' cameras: the computer and the phone answer "camera"
// with a moving test picture and a tone as the child's microphone, tell the
// parent they have a front and a back camera, and take "talk" sessions.
void playDemoCameras(LiveSessionPlayer &player);
