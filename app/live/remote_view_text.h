#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

// The remote-view texts (tables/remote_view.json): the remote-control
// screen, its panels and keyboard, transfers and the file browser.
inline QString remoteViewText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::remoteView().text(key, values);
}
