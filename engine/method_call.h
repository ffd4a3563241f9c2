#pragma once

#include "engine/encodable_value.h"

#include <QString>

// A call on a method channel: the method's name and its arguments.
struct MethodCall {
    QString method;
    EncodableValue arguments;
};
