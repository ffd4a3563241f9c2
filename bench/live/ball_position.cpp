/*
 * Finds the ball as the brightness-weighted centre of the pixels above 128, and keeps a locked log
 * of such centres with their times. A centre measured later is looked up in that log by distance,
 * and the time between the two is the latency, so both ends must measure in the same pixel
 * coordinates.
 */
#include "bench/live/ball_position.h"

#include <cmath>

std::optional<BallPosition> ballPosition(const std::uint8_t *plane, int width, int height, int stride, int pixelStep)
{
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const int v = row[x * pixelStep];
            if (v > 128) {
                // Weighted by brightness above the threshold: edges blurred
                // by the encoder move the centre less.
                const double w = v - 128;
                sx += w * x;
                sy += w * y;
                n += w;
            }
        }
    }
    // The limit is on summed weight, not on pixels: one pixel of 178 gives 50 and passes, while a
    // black picture gives 0 and never reaches the division.
    if (n < 50)
        return std::nullopt;
    return BallPosition{sx / n, sy / n};
}

void CaptureLog::add(BallPosition position, Clock::time_point at)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back({position, at});
    // Keeps the last few seconds.
    if (m_entries.size() > 200)
        m_entries.erase(m_entries.begin(), m_entries.begin() + 100);
}

std::optional<double> CaptureLog::latencyOf(BallPosition position, Clock::time_point arrived) const
{
    std::lock_guard lock(m_mutex);
    const Entry *best = nullptr;
    double bestDistance = 2.0;
    for (const Entry &e : m_entries) {
        if (e.at > arrived || arrived - e.at > std::chrono::seconds(1))
            continue;
        const double d = std::hypot(e.position.x - position.x, e.position.y - position.y);
        // Strictly nearer, so of two equally near entries the earlier logged one stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = &e;
        }
    }
    if (!best)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(arrived - best->at).count();
}
