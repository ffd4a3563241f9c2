#pragma once

#include "platform/webrtc/media_engine.h"
#include "tests/support/peer/child_peer.h"

// The parent's and the children's media engines of the media benchmarks
// (loopback, test sources), made on first use and kept for the process.
inline webrtc::MediaEngine &parentEngine()
{
    static webrtc::MediaEngine e(peer::testEngineOptions());
    return e;
}

inline webrtc::MediaEngine &childEngine()
{
    static webrtc::MediaEngine e(peer::testEngineOptions());
    return e;
}
