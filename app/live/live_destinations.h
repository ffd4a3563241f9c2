#pragma once

#include <functional>

namespace webrtc {
class MediaEngine;
}

// Registers where the home screen and the device dashboard lead into live
// sessions: "remoteView" (the remote-control screen of the current device)
// and "rcHistory" (its session history). `engine` yields the process's one
// media engine, made on first use.
class QWidget;
class Screen;

// Pushes the screen as a full page on the navigator around `context`.
void openFullPage(Screen *screen, QWidget *context);

void registerLiveSessions(std::function<webrtc::MediaEngine &()> engine);
