#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

// What Apple lets the child program do on an iPhone or iPad
// (tables/ios_limits.json), and the texts of the web filter's allow-only
// mode (tables/allow_only.json). Both hold Vietnamese and English only;
// other languages read English. Placeholders ("{site}", "{list}") are left
// for the caller to fill.
inline QString iosLimitsText(const QString &key)
{
    return textTables::iosLimits().text(key);
}

inline QString allowOnlyText(const QString &key)
{
    return textTables::allowOnly().text(key);
}
