#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

// The usage report's own texts (tables/usage_report.json, Vietnamese and
// English), with the placeholders filled in order.
inline QString usageReportText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::usageReport().text(key, values);
}
