#pragma once

#include "platform/webrtc/media_engine.h"
#include "tests/support/live/live_session_player.h"

// Live sessions in the stand-in: the demo family's computer answers remote
// control with a test picture over webrtcbin (loopback ICE) and records the
// input; the phone relays still pictures. The app reaches it with
// TLM_WEBRTC_LOOPBACK=1, which the stand-in's env sets.
class StandinLive {
public:
    // The PC's files are served from `filesFolder`.
    StandinLive(FamilyServiceDouble &service, const QString &filesFolder);

    LiveSessionPlayer &player() { return m_player; }

private:
    webrtc::MediaEngine m_engine;
    LiveSessionPlayer m_player;
};
