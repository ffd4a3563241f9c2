#pragma once

#include "app/service/enum_names.h"

// Result of a check for a newer desktop program.
enum class UpdateCheck { available, upToDate, failed, store, web };

template <>
struct EnumNames<UpdateCheck> {
    static constexpr const char *typeName = "UpdateCheck";
    static constexpr std::array<const char *, 5> valueNames = {"available", "upToDate", "failed", "store", "web"};
};
