#pragma once

#include <functional>

namespace webrtc {
class MediaEngine;
}

// Registers where the home screen and the device dashboard lead into live
// sessions: "remoteView" (the remote-control screen of the current device)
// and "rcHistory" (its session history). `engine` yields the process's one
// media engine, made on first use.
void registerLiveSessions(std::function<webrtc::MediaEngine &()> engine);
