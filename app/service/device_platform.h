#pragma once

#include "app/service/enum_names.h"

// Platform of a child device; unknown texts read as windows.
enum class DevicePlatform { windows, android, ios, macos, samsungTv };

template <>
struct EnumNames<DevicePlatform> {
    static constexpr const char *typeName = "DevicePlatform";
    static constexpr std::array<const char *, 5> valueNames = {"windows", "android", "ios", "macos", "samsungTv"};
};

// The value a JSON reader takes for a missing or unknown name.
inline constexpr DevicePlatform defaultDevicePlatform = DevicePlatform::windows;
