#include "app/service/realtime_log.h"

Q_LOGGING_CATEGORY(lcRealtime, "tlm.realtime")
