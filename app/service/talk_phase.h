#pragma once

#include "app/service/enum_names.h"

// Phase of a push-to-talk session.
enum class TalkPhase { idle, starting, connected, ended, failed };

template <>
struct EnumNames<TalkPhase> {
    static constexpr const char *typeName = "TalkPhase";
    static constexpr std::array<const char *, 5> valueNames = {"idle", "starting", "connected", "ended", "failed"};
};
