#pragma once

#include "app/service/enum_names.h"

// A parent's access level in a family (declaration order also picks the role badge colour).
enum class MemberRole { owner, full, view };

template <>
struct EnumNames<MemberRole> {
    static constexpr const char *typeName = "MemberRole";
    static constexpr std::array<const char *, 3> valueNames = {"owner", "full", "view"};
};

// The access level of a membership or an invitation: the text "view" gives
// view; anything else, also a missing or non-text value, gives full.
inline MemberRole accessLevelFromJson(const QJsonValue &role)
{
    return role.isString() && role.toString() == QLatin1StringView("view") ? MemberRole::view : MemberRole::full;
}
