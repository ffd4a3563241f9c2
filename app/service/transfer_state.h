#pragma once

#include "app/service/enum_names.h"

// State of a file transfer.
enum class TransferState { running, done, cancelled, failed };

template <>
struct EnumNames<TransferState> {
    static constexpr const char *typeName = "TransferState";
    static constexpr std::array<const char *, 4> valueNames = {"running", "done", "cancelled", "failed"};
};
