#pragma once

#include <QDateTime>
#include <QJsonObject>

// What a child program reports under a policy: "locked" and "lockReason"
// ("parent" for the parent's lock, "schedule" for a lock schedule in force
// when schedules are followed, "dailyLimit" when today's time is used up)
// and "remainingMin" (today's limit plus today's extra time, less the time
// used; absent without a limit). A running temporary unlock ("unlockUntil"
// ahead) lifts every lock. `now` is read in local time.
QJsonObject statusUnderPolicy(const QJsonObject &policy, QJsonObject status, const QDateTime &now,
                              bool followSchedules);

// Today's date as the policy's "bonusDate" holds it ("2026-12-31").
QString policyDay(const QDateTime &now);
