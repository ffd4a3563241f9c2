#pragma once

#include "app/service/quick_block_state.h"

#include <QString>
#include <QStringList>

// The status rows of what is blocked on a device: "Internet until 21:30
// (schedule "Homework", you blocked it)". Texts of the live-session table.

// A schedule's name in a row: its trimmed label, else "start–end".
QString scheduleRowName(const Schedule &schedule);
QString quickBlockRowText(const QuickBlockState &state, const QString &label, bool manualFlag,
                          const QList<Schedule> &scheduled);
// Internet first, then games, each only while blocked.
QStringList quickBlockRows(const QuickBlockState &state);
// "qb.blockedNowLine" with the rows joined by " · ".
QString quickBlockNowLine(const QuickBlockState &state);
