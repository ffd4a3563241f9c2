#pragma once

#include <QLoggingCategory>

// The host program's log category, "tlm.host".
Q_DECLARE_LOGGING_CATEGORY(lcHost)
