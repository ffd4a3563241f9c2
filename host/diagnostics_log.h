#pragma once

#include <QString>

// Sends every log message to standard error (as Qt does by default) and
// appends it, with its time and category, to "tlm_parent.log" in the
// application's data folder. A log over 1 MiB is moved to
// "tlm_parent.log.1" at start, so the log never grows without bound. Only
// the user can read the file.
// Returns the log file's path, or "" when the file cannot be opened (the
// messages then go to standard error only). Nothing secret is logged by
// the host; other code must keep tokens and PINs out of its messages.
QString installDiagnosticsLog();
