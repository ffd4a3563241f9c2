#pragma once

namespace webrtc {
class MediaEngine;
}

// The process's one media engine, made on first use with the configured
// loopback option; live sessions and calls share it.
webrtc::MediaEngine &appMediaEngine();
