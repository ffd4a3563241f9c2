#pragma once

#include <QString>

// Result of a PIN check.
enum class PinCheck { ok, wrong, locked };

inline QString toString(PinCheck value)
{
    switch (value) {
    case PinCheck::ok:
        return QStringLiteral("PinCheck.ok");
    case PinCheck::wrong:
        return QStringLiteral("PinCheck.wrong");
    case PinCheck::locked:
        return QStringLiteral("PinCheck.locked");
    }
    return {};
}
