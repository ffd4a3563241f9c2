#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>

// The waits and age limits of the family realtime channel, in the
// channel's own seconds. `scale` multiplies every one of them (timers and
// age checks alike) so that tests run the same state machine in
// milliseconds; `clock` replaces the wall clock for the age checks.
struct RealtimeTimings {
    double scale = 1.0;
    // Empty: the system clock. Arrival times are held as UTC instants (the
    // same moments as local times, without a time-zone lookup per frame).
    std::function<QDateTime()> clock;

    static constexpr int keepAliveSeconds = 25;
    static constexpr int stalledTickSeconds = 60;
    static constexpr int silenceSeconds = 70;
    static constexpr int staleOwnSocketSeconds = 40;
    static constexpr int firstRetrySeconds = 10;
    static constexpr int maxRetrySeconds = 120;
    static constexpr int sharedRetrySeconds = 15;
    static constexpr int readyWaitSeconds = 8;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTimeUtc(); }

    // A wait of `seconds` channel seconds on the real timer.
    std::chrono::milliseconds wait(int seconds) const
    {
        return std::chrono::milliseconds(qMax<qint64>(1, qRound64(seconds * 1000.0 * scale)));
    }

    // True when more than `seconds` channel seconds lie between `since` and `now`.
    bool longerThan(const QDateTime &since, const QDateTime &now, int seconds) const
    {
        return since.msecsTo(now) > qRound64(seconds * 1000.0 * scale);
    }
};
