#pragma once

#include "app/service/enum_names.h"

// Type of a command sent to a child device; unknown texts read as signOut.
enum class DeviceCommandType { shutdown, restart, signOut, closeApp, powerOn };

template <>
struct EnumNames<DeviceCommandType> {
    static constexpr const char *typeName = "DeviceCommandType";
    static constexpr std::array<const char *, 5> valueNames = {"shutdown", "restart", "signOut", "closeApp", "powerOn"};
};

// The value a JSON reader takes for a missing or unknown name.
inline constexpr DeviceCommandType defaultDeviceCommandType = DeviceCommandType::signOut;
