#pragma once

#include <QString>
#include <QStringView>

// What the generated message builders share.

// Room for the digits and sign of any int.
inline constexpr qsizetype kMaxIntDigits = 11;

// Appends a whole number in plain decimal digits: no grouping, no plural
// forms, no temporary string.
inline void appendDecimal(QString &text, int value)
{
    char16_t digits[kMaxIntDigits];
    qsizetype start = kMaxIntDigits;
    unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    do {
        digits[--start] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[--start] = u'-';
    text += QStringView(digits + start, kMaxIntDigits - start);
}
