#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// Where the test picture's ball is: the centre of its bright pixels, read
// from an 8-bit plane (luma, or one channel of RGB32 with a pixel step of 4).
// Pictures are told apart by it, so a picture's capture and its arrival can
// be matched without writing into the picture.
struct BallPosition {
    double x = 0;
    double y = 0;
};

std::optional<BallPosition> ballPosition(const std::uint8_t *plane, int width, int height, int stride, int pixelStep);

// The captured pictures of the last seconds with the time each left the
// source; written on a streaming thread, read on another.
class CaptureLog {
public:
    using Clock = std::chrono::steady_clock;
    void add(BallPosition position, Clock::time_point at);
    // Milliseconds since the capture of the picture whose ball is nearest to
    // `position` (within 2 pixels) among the last second's; none otherwise.
    std::optional<double> latencyOf(BallPosition position, Clock::time_point arrived) const;

private:
    struct Entry {
        BallPosition position;
        Clock::time_point at;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};
