#pragma once

#include <cstdint>

// Baseline for the data-channel benchmark: two webrtcbin elements driven by
// GStreamer calls alone (no media layer, no Qt), sending `total` bytes in
// 64 KiB messages with the same buffered-amount backpressure, from the
// offerer's end of the channel or from the answerer's. Returns the seconds
// from the first byte sent to the last byte received, or -1.
double bareWebrtcbinTransfer(std::int64_t total, std::uint64_t highMark, bool fromAnswerer = false);

// Plain TCP copy of `total` bytes over 127.0.0.1, for reference; seconds.
double tcpLoopbackTransfer(std::int64_t total);
