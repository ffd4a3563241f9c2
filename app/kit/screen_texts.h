#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// The small per-screen text tables: language code -> key -> text. Texts
// may hold {name} placeholders. Each lookup reads the current screen-table
// language (appLanguageCode of the catalogue) at the moment of the call.

using TextTable = QHash<QString, QHash<QString, QString>>;

// Placeholder values in the order they are filled.
using PlaceholderValues = QList<QPair<QString, QString>>;

// A table lookup with placeholder filling, as screens hand it around.
using ScreenTextLookup = std::function<QString(const QString &key, const PlaceholderValues &values)>;

// Replaces every "{name}" of each entry, in order; unknown ones stay.
QString fillPlaceholders(QString text, const PlaceholderValues &values);

// Switch-to-a-new-device texts: current language, then "en", then the key.
// Placeholders are left for the caller.
QString deviceReplaceText(const QString &key);
QString deviceReplaceTextIn(const QString &languageCode, const QString &key);

// Member feature-scope texts: the current language's table (or "en" when
// there is none), else the key. Placeholders are left for the caller.
QString memberScopeText(const QString &key);
QString memberScopeTextIn(const QString &languageCode, const QString &key);

// Family group and group-call texts: current language, "en", the key.
QString groupText(const QString &key, const PlaceholderValues &values = {});
QString groupTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values = {});

// Shared duration and rule texts: current language, "en", "vi", the key.
QString lookupSharedText(const QString &key, const PlaceholderValues &values = {});
QString lookupSharedTextIn(const QString &languageCode, const QString &key,
                           const PlaceholderValues &values = {});

// Languages the shared table holds (the screen-table language is one of these).
bool sharedTextsHaveLanguage(const QString &languageCode);

// The tables themselves (one .cpp each).
const TextTable &deviceReplaceTable();
const TextTable &memberScopeTable();
const TextTable &groupTable();
const TextTable &sharedTextTable();
