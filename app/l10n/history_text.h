#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

struct ChildDevice;

// The history and iPhone/iPad texts (tables/history.json, Vietnamese and
// English): the iPhone controls, the iPhone usage card, the history notes
// and calling an iPhone child. Placeholders are left for the caller.
inline QString historyText(const QString &key)
{
    return textTables::history().text(key);
}

// The history note under an iPhone/iPad report.
inline QString historyNoteText()
{
    return historyText(QStringLiteral("histNote"));
}

// Why an iPhone/iPad day shows no minutes, from the device's status: no
// counted-apps figure, counted apps at 0 with or without app groups, or a
// figure still below the first 15-minute step.
QString historyCoverageText(const ChildDevice &device);
