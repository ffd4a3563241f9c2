#pragma once

#include "app/service/enum_names.h"

// Phase of a camera session.
enum class CamPhase { idle, starting, connected, ended, failed };

template <>
struct EnumNames<CamPhase> {
    static constexpr const char *typeName = "CamPhase";
    static constexpr std::array<const char *, 5> valueNames = {"idle", "starting", "connected", "ended", "failed"};
};
