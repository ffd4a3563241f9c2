#pragma once

#include "app/service/enum_names.h"

// Direction of a file transfer.
enum class TransferDir { incoming, outgoing };

template <>
struct EnumNames<TransferDir> {
    static constexpr const char *typeName = "TransferDir";
    static constexpr std::array<const char *, 2> valueNames = {"incoming", "outgoing"};
};
