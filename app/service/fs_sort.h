#pragma once

#include "app/service/enum_names.h"

// Sort order of a remote file list, in the order the menu offers it.
enum class FsSort { name, newest, largest };

template <>
struct EnumNames<FsSort> {
    static constexpr const char *typeName = "FsSort";
    static constexpr std::array<const char *, 3> valueNames = {"name", "newest", "largest"};
};
