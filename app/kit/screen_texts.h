#pragma once

#include "app/l10n/text_table.h"
#include "app/l10n/text_tables.h"

#include <QString>

// The shell's per-screen text tables (app/l10n/tables), by the names the
// screens call. Each lookup reads the text tables' language at the call.

// Switch-to-a-new-device texts; placeholders are left for the caller.
inline QString deviceReplaceText(const QString &key) { return textTables::deviceReplace().text(key); }

// Member feature-scope texts; placeholders are left for the caller.
inline QString memberScopeText(const QString &key) { return textTables::memberScope().text(key); }

// Family group and group-call texts.
inline QString groupText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::group().text(key, values);
}

// The members screen's and invite sheet's own texts.
inline QString membersText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::members().text(key, values);
}

// Shared duration and rule texts: current language, "en", "vi", the key.
inline QString lookupSharedText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::shared().text(key, values);
}
inline QString lookupSharedTextIn(const QString &languageCode, const QString &key, const PlaceholderValues &values = {})
{
    return textTables::shared().textIn(languageCode, key, values);
}
