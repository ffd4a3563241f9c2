#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "app/l10n/s.h"

// The catalogue of the current language and the language that per-screen
// text tables use. UI thread only. Written by publishCatalogue (called by
// syncLanguageFromContext when the root widget's language is synced).

// The current catalogue; the Vietnamese one until the first sync. The
// reference stays valid until the language changes.
const S &currentCatalogue();
inline const S &currentTexts() { return currentCatalogue(); }
// Its language code ("vi", "en", ...), the "accept-language" of requests.
QString currentLanguageCode();

// The language code of the last sync, none before the first.
std::optional<QString> lastLocaleCode();

// The per-screen text tables' language: "en" before the first sync.
QString appLanguageCode();
// The same, none before the first sync.
std::optional<QString> screenTableLanguage();
// Sets the text tables' language from a locale code: its lower-cased part
// before the first "_" or "-" when the shared text table has that language,
// else "en".
void pickAppLanguageCode(QStringView localeCode);
// The languages the shared text table holds; the shell that owns the table
// installs them (until then: the catalogue's 13).
void setScreenTableLanguages(QStringList languages);

// Makes the catalogue current, remembers its language, picks the text
// tables' language and makes it the default QLocale. Returns whether the language differs from the one of
// the previous publication (never on the first).
bool publishCatalogue(std::shared_ptr<const S> catalogue);

// Hands the service layer the current language and its texts.
void installServiceTexts();
