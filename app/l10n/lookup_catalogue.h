#pragma once

#include <QLocale>
#include <QStringList>
#include <memory>

#include "app/l10n/unsupported_locale_error.h"

class S;

// The 13 language codes, in the order of comparison and of the supported
// locale list: ar de en es fr id ja ko pt ru th vi zh.
const QStringList &supportedLanguageCodes();

// A new catalogue for the locale's language code (country and script play
// no part; "in" reads as "id"). Throws UnsupportedLocaleError.
std::shared_ptr<const S> lookupCatalogue(QStringView localeName);
std::shared_ptr<const S> lookupCatalogue(const QLocale &locale);

// The same lookup under the name other screens use.
inline std::shared_ptr<const S> textsForLanguage(QStringView localeName)
{
    return lookupCatalogue(localeName);
}
inline std::shared_ptr<const S> textsForLanguage(const QLocale &locale)
{
    return lookupCatalogue(locale);
}
