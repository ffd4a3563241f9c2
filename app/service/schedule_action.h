#pragma once

#include "app/service/enum_names.h"

// What a schedule rule does while it runs; unknown texts read as lock.
enum class ScheduleAction { lock, noInternet, noGames };

template <>
struct EnumNames<ScheduleAction> {
    static constexpr const char *typeName = "ScheduleAction";
    static constexpr std::array<const char *, 3> valueNames = {"lock", "noInternet", "noGames"};
};

// The value a JSON reader takes for a missing or unknown name.
inline constexpr ScheduleAction defaultScheduleAction = ScheduleAction::lock;
