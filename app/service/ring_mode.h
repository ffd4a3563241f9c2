#pragma once

#include "app/service/enum_names.h"

// The system's ring mode as the ringtone sees it; this platform only reports normal.
enum class RingMode { normal };

template <>
struct EnumNames<RingMode> {
    static constexpr const char *typeName = "RingMode";
    static constexpr std::array<const char *, 1> valueNames = {"normal"};
};
