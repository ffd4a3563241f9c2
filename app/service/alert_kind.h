#pragma once

#include "app/service/enum_names.h"

// Kind of an alert on the device dashboard.
enum class AlertKind { limitReached, offline, paused, protection, request };

template <>
struct EnumNames<AlertKind> {
    static constexpr const char *typeName = "AlertKind";
    static constexpr std::array<const char *, 5> valueNames = {"limitReached", "offline", "paused", "protection", "request"};
};
