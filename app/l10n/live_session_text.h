#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

// The live-session texts (tables/live_session.json): camera, talk, chat,
// study time, screen off and the session-history kinds.
inline QString liveSessionText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::liveSession().text(key, values);
}
