#pragma once

#include <QString>

#include <optional>

// Outcome of decoding bytes: the value, or a short description of what
// was wrong with the input.
template <typename T>
struct DecodeResult {
    std::optional<T> value;
    QString error;

    bool ok() const { return value.has_value(); }

    static DecodeResult failure(QString why) { return DecodeResult{std::nullopt, std::move(why)}; }
};
