// The grants the played service makes when it answers a child's request.
#include "tests/support/family/policy_grants.h"

#include <QTest>

namespace {
// Noon in local time, so a grant asked for ten minutes later still falls on 2026-12-31 and adds to
// that day's bonus.
const QDateTime kNow(QDate(2026, 12, 31), QTime(12, 0));

// QDateTime compares instants, so a time stored as UTC text equals the local kNow plus its offset.
// A missing key gives an invalid time, which equals none of the expected ones.
QDateTime timeIn(const QJsonObject &policy, const char *key)
{
    return QDateTime::fromString(policy.value(QLatin1String(key)).toString(), Qt::ISODate);
}
} // namespace

class TestPolicyGrants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void extraTimeAddsUpOnTheSameDay()
    {
        const QJsonObject once = policyWithExtraTime({{"dailyLimitMin", 60}}, 30, kNow);
        QCOMPARE(once.value("bonusMin"), 30);
        QCOMPARE(once.value("bonusDate"), "2026-12-31");
        QCOMPARE(timeIn(once, "unlockUntil"), kNow.addSecs(30 * 60));
        QCOMPARE(once.value("dailyLimitMin"), 60);
        // The second grant runs on from the first one's end, still ahead.
        const QJsonObject twice = policyWithExtraTime(once, 30, kNow.addSecs(10 * 60));
        QCOMPARE(twice.value("bonusMin"), 60);
        // The first grant ends at 12:30 and the second is asked for at 12:10: 12:30 plus 30
        // minutes is 13:00, not 12:40.
        QCOMPARE(timeIn(twice, "unlockUntil"), kNow.addSecs(60 * 60));
    }

    void extraTimeOnANewDayStartsFromZero()
    {
        const QJsonObject policy{{"bonusMin", 90}, {"bonusDate", "2026-12-30"},
                                 {"unlockUntil", kNow.addDays(-1).toUTC().toString(Qt::ISODate)}};
        const QJsonObject granted = policyWithExtraTime(policy, 15, kNow);
        // Yesterday's 90 minutes do not count, so the sum is 15 and not 105.
        QCOMPARE(granted.value("bonusMin"), 15);
        QCOMPARE(timeIn(granted, "unlockUntil"), kNow.addSecs(15 * 60));
    }

    void internetTimeRunsOnFromTheLaterOfNowAndTheHeldEnd()
    {
        const QJsonObject first = policyWithInternetTime({}, 20, kNow);
        QCOMPARE(timeIn(first, "internetOkUntil"), kNow.addSecs(20 * 60));
        QCOMPARE(timeIn(policyWithInternetTime(first, 20, kNow), "internetOkUntil"), kNow.addSecs(40 * 60));
        // The held end, 12:20, is past at 13:00, so the 20 minutes run from 13:00 to 13:20, 80
        // minutes after kNow.
        QCOMPARE(timeIn(policyWithInternetTime(first, 20, kNow.addSecs(3600)), "internetOkUntil"), kNow.addSecs(80 * 60));
    }
};

QTEST_GUILESS_MAIN(TestPolicyGrants)
#include "tst_policy_grants.moc"
