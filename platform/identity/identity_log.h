#pragma once

#include <QLoggingCategory>

// Log category of the identity client. It names operations and outcomes
// only: no address, password, token or reply body is ever logged.
Q_DECLARE_LOGGING_CATEGORY(lcIdentity)
