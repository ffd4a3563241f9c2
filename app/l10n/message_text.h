#pragma once

#include <QString>
#include <QStringView>

// What the generated message builders share.

// Room for the digits and sign of any int.
inline constexpr qsizetype kMaxIntDigits = 11;

// Appends a whole number in plain decimal digits: no grouping, no temporary
// string.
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

// The plural categories a message can give forms for.
enum class PluralCategory { zero, one, two, few, many, other };

// The category of a whole count in a language (the CLDR cardinal rules for
// integers of the app's 13 languages); "other" for languages without
// plural forms.
inline PluralCategory pluralCategory(QStringView language, int count)
{
    const unsigned int n = count < 0 ? 0u - static_cast<unsigned int>(count) : static_cast<unsigned int>(count);
    const unsigned int mod10 = n % 10;
    const unsigned int mod100 = n % 100;
    if (language == u"en" || language == u"de" || language == u"es")
        return n == 1 ? PluralCategory::one : PluralCategory::other;
    if (language == u"fr" || language == u"pt")
        return n <= 1 ? PluralCategory::one : PluralCategory::other;
    if (language == u"ru") {
        if (mod10 == 1 && mod100 != 11)
            return PluralCategory::one;
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
            return PluralCategory::few;
        return PluralCategory::many;
    }
    if (language == u"ar") {
        if (n <= 2)
            return n == 0 ? PluralCategory::zero : n == 1 ? PluralCategory::one : PluralCategory::two;
        if (mod100 >= 3 && mod100 <= 10)
            return PluralCategory::few;
        if (mod100 >= 11)
            return PluralCategory::many;
        return PluralCategory::other;
    }
    return PluralCategory::other;
}
