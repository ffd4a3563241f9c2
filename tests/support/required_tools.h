#pragma once

#include <QTest>

namespace tlmtest {

// Whether every tool scripts/bootstrap installs must be here: set by
// scripts/test (TLM_REQUIRE_TOOLS), so a tool that is missing there fails
// the cases that need it instead of skipping them unseen.
inline bool toolsRequired()
{
    return qEnvironmentVariableIntValue("TLM_REQUIRE_TOOLS") != 0;
}

} // namespace tlmtest

// Skips the current test for a missing tool, or fails it when the tools
// are required.
#define TLM_SKIP_WITHOUT_TOOL(reason)                                                                                  \
    do {                                                                                                               \
        const QByteArray tlmReason = QString(reason).toUtf8();                                                         \
        if (tlmtest::toolsRequired())                                                                                  \
            QFAIL(tlmReason.constData());                                                                              \
        QSKIP(tlmReason.constData());                                                                                  \
    } while (false)
