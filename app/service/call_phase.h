#pragma once

#include "app/service/enum_names.h"

// Phase of a one-to-one call; every phase after connected is an end.
enum class CallPhase { idle, ringing, connected, ended, failed };

template <>
struct EnumNames<CallPhase> {
    static constexpr const char *typeName = "CallPhase";
    static constexpr std::array<const char *, 5> valueNames = {"idle", "ringing", "connected", "ended", "failed"};
};
