#pragma once

#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>

// Names of the application's enumerations. Each enumeration specialises
// EnumNames with its type name and `valueNames`, the names of its values in
// declaration order (the enumerators are 0, 1, 2, ... in that order); the functions
// below then give its wire name ("samsungTv"), its text form
// ("DevicePlatform.samsungTv") and the reader by name.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::typeName } -> std::convertible_to<const char *>;
    EnumNames<E>::valueNames.size();
};

template <NamedEnum E>
constexpr std::size_t enumCount()
{
    return EnumNames<E>::valueNames.size();
}

// Every value in declaration order.
template <NamedEnum E>
constexpr std::array<E, enumCount<E>()> enumValues()
{
    std::array<E, enumCount<E>()> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = E(i);
    return out;
}

// The value's own name, as it travels in JSON.
template <NamedEnum E>
QLatin1StringView enumName(E value)
{
    const auto i = std::size_t(value);
    return i < enumCount<E>() ? QLatin1StringView(EnumNames<E>::valueNames[i]) : QLatin1StringView();
}

// The text form: the enumeration's name, a point and the value's name.
template <NamedEnum E>
QString toString(E value)
{
    return QLatin1StringView(EnumNames<E>::typeName) + QLatin1Char('.') + enumName(value);
}

// The first value, in declaration order, whose name equals `text` exactly.
template <NamedEnum E>
std::optional<E> enumFromName(QStringView text)
{
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        if (text == QLatin1StringView(EnumNames<E>::valueNames[i]))
            return E(i);
    }
    return std::nullopt;
}

template <NamedEnum E>
E enumByName(QStringView text, E fallback)
{
    return enumFromName<E>(text).value_or(fallback);
}

// A JSON member read by name; anything that is not a known name (also a
// value that is not a text) gives `fallback`.
template <NamedEnum E, typename V>
    requires requires(const V &v) {
        { v.type() } -> std::same_as<QJsonValue::Type>;
        v.toString();
    }
E enumByName(const V &value, E fallback)
{
    if (!value.isString())
        return fallback;
    return enumByName<E>(QStringView(value.toString()), fallback);
}
