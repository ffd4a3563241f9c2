#pragma once

#include "app/service/enum_names.h"

// Phase of a remote view and control session; the first three are active.
enum class RcPhase { starting, waiting, connected, ended, failed };

template <>
struct EnumNames<RcPhase> {
    static constexpr const char *typeName = "RcPhase";
    static constexpr std::array<const char *, 5> valueNames = {"starting", "waiting", "connected", "ended", "failed"};
};
