/*
 * Hands a timer's interval and callback out through pointers that the test supplies, so a test
 * controls every tick and no real time has to pass.
 */
#pragma once

#include "app/account/periodic_timer.h"

#include <chrono>
#include <functional>

// The idle timer; the test fires its ticks through *tick.
class ManualTimer : public PeriodicTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        *mInterval = interval;
        mTick = std::move(tick);
    }
    // Calling through *tick after this throws std::bad_function_call.
    void stop() override { mTick = nullptr; }

    // *tick points into this object, so it dangles once the timer is destroyed.
    explicit ManualTimer(std::chrono::milliseconds *interval, std::function<void()> **tick)
        : mInterval(interval)
    {
        *tick = &mTick;
    }

private:
    std::chrono::milliseconds *mInterval;
    std::function<void()> mTick;
};
