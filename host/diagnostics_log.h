#pragma once

#include <QString>

// The size at which the log is moved to "tlm_parent.log.1" and begun anew.
inline constexpr qint64 kDiagnosticsLogLimit = 1024 * 1024;

// Sends every log message to standard error (as Qt does by default) and
// appends it, with its time and category, to "tlm_parent.log" in the
// application's data folder. When the log reaches kDiagnosticsLogLimit, at
// start or while the program runs, it is moved to "tlm_parent.log.1" and a
// new one begins, so a long run under a burst of warnings stays bounded.
// The folder is private (0700) and the files too (0600); a folder or file
// that is a link or another user's is not used (the parent is told once
// that settings cannot be saved).
// Returns the log file's path, or "" when the file cannot be opened (the
// messages then go to standard error only). Installing again reopens the
// file. Nothing secret is logged by the host; other code must keep tokens
// and PINs out of its messages.
QString installDiagnosticsLog();
