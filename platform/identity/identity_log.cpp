#include "platform/identity/identity_log.h"

Q_LOGGING_CATEGORY(lcIdentity, "tlm.identity")
