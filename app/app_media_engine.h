#pragma once

namespace webrtc {
class MediaEngine;
}

// The process's one media engine, made on first use and shared by calls
// and live sessions, with the configured loopback option (peers on this
// computer, as the stand-in's demo child). TLM_TEST_MEDIA=1 makes it open
// test sources (a moving picture and a tone) instead of the camera and
// microphone.
webrtc::MediaEngine &appMediaEngine();
