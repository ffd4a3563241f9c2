/*
 * Works out the policy that results from granting extra time. Both functions change their own copy
 * and return it, so storing it is left to the caller.
 */
#include "tests/support/family/policy_grants.h"

#include "tests/support/family/status_under_policy.h"

namespace {

// The later of now and the policy's time at `key`.
QDateTime laterOfNowAnd(const QJsonObject &policy, const char *key, const QDateTime &now)
{
    // A missing or unreadable time is invalid and counts as now.
    const QDateTime held = QDateTime::fromString(policy.value(QLatin1String(key)).toString(), Qt::ISODate);
    return held.isValid() && held > now ? held : now;
}

QString utcText(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

QJsonObject policyWithExtraTime(QJsonObject policy, int minutes, const QDateTime &now)
{
    const QString today = policyDay(now);
    // With 15 minutes already granted today, 30 more give 45; with a bonus from yesterday they
    // give 30.
    const int earlier = policy.value(QLatin1String("bonusDate")).toString() == today
        ? policy.value(QLatin1String("bonusMin")).toInt()
        : 0;
    policy.insert(QStringLiteral("bonusMin"), earlier + minutes);
    policy.insert(QStringLiteral("bonusDate"), today);
    // At 10:00, 30 minutes extend an unlock until 10:20 to 10:50, and an expired one to 10:30.
    policy.insert(QStringLiteral("unlockUntil"), utcText(laterOfNowAnd(policy, "unlockUntil", now).addSecs(60LL * minutes)));
    return policy;
}

QJsonObject policyWithInternetTime(QJsonObject policy, int minutes, const QDateTime &now)
{
    policy.insert(QStringLiteral("internetOkUntil"),
                  utcText(laterOfNowAnd(policy, "internetOkUntil", now).addSecs(60LL * minutes)));
    return policy;
}
