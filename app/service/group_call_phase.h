#pragma once

#include "app/service/enum_names.h"

// Phase of a family group call.
enum class GroupCallPhase { idle, calling, live, ended, failed };

template <>
struct EnumNames<GroupCallPhase> {
    static constexpr const char *typeName = "GroupCallPhase";
    static constexpr std::array<const char *, 5> valueNames = {"idle", "calling", "live", "ended", "failed"};
};
