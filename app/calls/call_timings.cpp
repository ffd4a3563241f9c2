#include "app/calls/call_timings.h"

CallTimings &callTimings()
{
    static CallTimings timings;
    return timings;
}
