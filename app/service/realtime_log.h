#pragma once

#include <QLoggingCategory>

// Log category of the family realtime channel and its dispatch. Frames
// and socket addresses are never logged: they carry tokens and family data.
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)
