#pragma once

namespace webrtc {
class MediaEngine;
}

// The process's one media engine, made on first use and shared by calls
// and live sessions. TLM_TEST_MEDIA=1 makes it open test sources (a moving
// picture and a tone) instead of the camera and microphone;
// TLM_LOOPBACK_ICE=1 lets it reach peers on this computer's loopback.
webrtc::MediaEngine &appMediaEngine();
