#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

// The texts of the location features (tables/location.json); "{name}"
// placeholders filled in order.
inline QString locationText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::location().text(key, values);
}
