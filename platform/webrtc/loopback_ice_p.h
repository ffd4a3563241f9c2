#pragma once

#include <gst/gst.h>

namespace webrtc {

// Makes 127.0.0.1 the ICE agent's host address (libnice skips loopback
// otherwise). Tests and benchmarks only.
void addLoopbackAddress(GstElement *webrtcbin);

} // namespace webrtc
