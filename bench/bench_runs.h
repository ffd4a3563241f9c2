#pragma once

#include <cstdlib>

// How many runs a benchmark takes. With TLM_BENCH_SHORT set (CI's smoke
// run), every benchmark takes one small sample, so a benchmark that no
// longer builds or crashes is found quickly; its figures mean nothing then.
namespace benchsupport {

inline bool shortRun()
{
    const char *v = std::getenv("TLM_BENCH_SHORT");
    return v && *v && *v != '0';
}

inline int runs(int wanted)
{
    return shortRun() ? 1 : wanted;
}

inline double minSeconds(double wanted)
{
    return shortRun() ? 0.01 : wanted;
}

} // namespace benchsupport
