#pragma once

#include "app/service/enum_names.h"

// Strength of a device's web filter; unknown texts read as moderate.
enum class WebFilterLevel { light, moderate, strict, custom };

template <>
struct EnumNames<WebFilterLevel> {
    static constexpr const char *typeName = "WebFilterLevel";
    static constexpr std::array<const char *, 4> valueNames = {"light", "moderate", "strict", "custom"};
};

// The value a JSON reader takes for a missing or unknown name.
inline constexpr WebFilterLevel defaultWebFilterLevel = WebFilterLevel::moderate;
