#pragma once

#include "tools/standin/family_life.h"

#include <QString>
#include <QStringList>

#include <optional>

// The stand-in's command line. The life intervals can also be set in the
// environment (TLM_STANDIN_USAGE_MS, TLM_STANDIN_BATTERY_MS,
// TLM_STANDIN_REQUEST_MS, TLM_STANDIN_LINK_MS); the command line wins.
struct StandinOptions {
    QString stateDir;
    quint16 port = 0;
    bool identity = false;
    FamilyLife::Intervals life;
    int restartDelayMs = 3000;
    // Lock schedules lock the devices at their times (off: tests whose
    // outcome must not depend on the time of day).
    bool followSchedules = true;

    // The options, or none after printing the reason (or the help) to the
    // terminal; `exitCode` is what main returns then.
    static std::optional<StandinOptions> parse(const QStringList &arguments, int *exitCode);
};
