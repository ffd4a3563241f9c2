#pragma once

#include <vector>

// Baseline of the frame-latency benchmark: two webrtcbin elements driven by
// GStreamer calls alone (no media layer, no Qt) sending the test picture
// (the moving ball, 640 x 480 at 20 pictures a second) with the media
// layer's VP8 settings and receive latency. Each picture is marked as it
// leaves the source and matched by the ball's position when it comes out
// of the decoder. Returns the latencies in milliseconds of the pictures
// decoded during `seconds` after the first two.
std::vector<double> bareWebrtcbinVideoLatencies(int seconds);
