#pragma once

#include <QDateTime>
#include <QJsonObject>

// Grants as the service applies them to a stored policy when it answers a
// child's request itself.

// Extra screen time for today: "bonusMin" grows by `minutes` (from 0 on a
// new day) and the temporary unlock "unlockUntil" runs `minutes` longer
// (from now when none is running).
QJsonObject policyWithExtraTime(QJsonObject policy, int minutes, const QDateTime &now);

// Internet despite blocks: "internetOkUntil" moves to the later of now and
// its current value, plus `minutes`.
QJsonObject policyWithInternetTime(QJsonObject policy, int minutes, const QDateTime &now);
