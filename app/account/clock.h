#pragma once

#include <QDateTime>

#include <functional>

// The current time, injectable so tests can move it.
using Clock = std::function<QDateTime()>;

inline Clock systemClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
