#pragma once

#include <QDateTime>

#include <functional>

// The time source of countdowns and expiry checks; tests give a clock of
// their own.
using DeviceClock = std::function<QDateTime()>;

inline DeviceClock systemDeviceClock()
{
    return [] { return QDateTime::currentDateTime(); };
}
