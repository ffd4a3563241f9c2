#pragma once

#include "app/service/enum_names.h"

// Result of checking the local-lock PIN.
enum class PinCheck { ok, wrong, locked };

template <>
struct EnumNames<PinCheck> {
    static constexpr const char *typeName = "PinCheck";
    static constexpr std::array<const char *, 3> valueNames = {"ok", "wrong", "locked"};
};
