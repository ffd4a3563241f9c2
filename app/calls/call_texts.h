#pragma once

#include "app/l10n/text_tables.h"

#include <QString>

struct ChildDevice;

// The call screen's texts (tables/call.json) with "{child}" filled in.
inline QString callText(const QString &key, const QString &child = {})
{
    return textTables::call().text(key, {{QStringLiteral("child"), child}});
}

// The incoming-call screen's texts (tables/incoming_call.json).
inline QString incomingCallText(const QString &key, const PlaceholderValues &values = {})
{
    return textTables::incomingCall().text(key, values);
}

// The child's name, else the device's name.
QString screenDeviceName(const ChildDevice &device);
// "07:05": whole minutes (not capped at 59), then seconds.
QString formatCallDuration(qint64 seconds);

