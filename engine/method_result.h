#pragma once

#include "engine/encodable_value.h"

#include <QString>

// What a method call came back with: a value, an error with its code,
// message and details, or "not implemented" (nobody answers that method).
struct MethodResult {
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    EncodableValue value;
    QString errorCode;
    QString errorMessage;
    EncodableValue errorDetails;

    static MethodResult success(EncodableValue value = {}) { return {Kind::Success, std::move(value), {}, {}, {}}; }
    static MethodResult error(QString code, QString message = {}, EncodableValue details = {})
    {
        return {Kind::Error, {}, std::move(code), std::move(message), std::move(details)};
    }
    static MethodResult notImplemented() { return {}; }

    bool isSuccess() const { return kind == Kind::Success; }
};
