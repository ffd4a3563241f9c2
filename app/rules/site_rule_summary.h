#pragma once

#include "app/service/device_policy.h"

#include <QList>
#include <QString>

#include <optional>

// One line for a daily limit and allowed times: the limit message, then
// each slot's days and times, joined by " · ". Empty with neither.
QString siteRuleSummary(std::optional<int> limitMinutes, const QList<ScheduleSlot> &slots);
