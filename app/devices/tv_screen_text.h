#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

// Texts of the smart-TV screens (tables/tv_screen.json); "{child}" and
// "{time}" filled from `values`.
inline QString tvScreenText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::tvScreen().text(key, values);
}
