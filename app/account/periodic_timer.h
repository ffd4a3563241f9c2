#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A repeating timer, injectable so tests can fire its ticks themselves.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    virtual void start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// The event loop's timer.
std::unique_ptr<PeriodicTimer> createPeriodicTimer();
