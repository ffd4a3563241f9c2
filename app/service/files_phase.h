#pragma once

#include "app/service/enum_names.h"

// Phase of a file-browser session.
enum class FilesPhase { starting, connected, ended, failed };

template <>
struct EnumNames<FilesPhase> {
    static constexpr const char *typeName = "FilesPhase";
    static constexpr std::array<const char *, 4> valueNames = {"starting", "connected", "ended", "failed"};
};
