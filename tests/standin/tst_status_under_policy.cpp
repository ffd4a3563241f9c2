// What the played child program reports under a policy at a given moment.
#include "tests/support/family/status_under_policy.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Thursday 31 December 2026, local time.
QDateTime at(const char *hhmm)
{
    // A QDateTime built without a time zone is local time. Qt counts weekdays from Monday as 1, so
    // this date is day 4 in the rows below and the day before it is day 3.
    return QDateTime(QDate(2026, 12, 31), QTime::fromString(QLatin1String(hhmm), QStringLiteral("HH:mm")));
}

// Gives a policy's instant as UTC text, made from the same local day as at(), so the rows hold in
// whatever time zone the machine runs. At UTC+1, "13:00" becomes "2026-12-31T12:00:00Z".
QString utc(const char *hhmm)
{
    return at(hhmm).toUTC().toString(Qt::ISODate);
}

// A lock window that starts later in the day than it ends, so it runs past midnight. `days` names
// the weekdays on which it starts, not those on which it ends.
QJsonObject bedtime(QJsonArray days)
{
    return {{"id", "bedtime"}, {"days", days}, {"start", "21:30"}, {"end", "06:30"}, {"action", "lock"}, {"enabled", true}};
}

} // namespace

class TestStatusUnderPolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The minutes in the rows rest on the 40 already used today, which the test puts into the
    // earlier status. A limit of 60 therefore leaves 20.
    void locksAndRemainingTime_data()
    {
        QTest::addColumn<QJsonObject>("policy");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("followSchedules");
        QTest::addColumn<QJsonObject>("expected"); // "locked", "lockReason", "remainingMin" (absent: none)

        const QJsonObject limit{{"dailyLimitMin", 60}};
        const QJsonObject unlocked{{"locked", false}, {"remainingMin", 20}};
        QTest::newRow("limit with time left") << limit << "12:00" << true << unlocked;
        QTest::newRow("no limit") << QJsonObject{} << "12:00" << true << QJsonObject{{"locked", false}};
        // 30 minus 40 is below zero, but the time left is reported as 0 and the device locks.
        QTest::newRow("limit used up") << QJsonObject{{"dailyLimitMin", 30}} << "12:00" << true
                                       << QJsonObject{{"locked", true}, {"lockReason", "dailyLimit"}, {"remainingMin", 0}};
        // The bonus raises today's limit: 30 + 30 - 40 leaves 20.
        QTest::newRow("today's extra time counts")
            << QJsonObject{{"dailyLimitMin", 30}, {"bonusMin", 30}, {"bonusDate", "2026-12-31"}} << "12:00" << true
            << QJsonObject{{"locked", false}, {"remainingMin", 20}};
        // The bonus is dated the day before, so the result is 60 - 40 = 20 and not 50.
        QTest::newRow("yesterday's extra time does not")
            << QJsonObject{{"dailyLimitMin", 60}, {"bonusMin", 30}, {"bonusDate", "2026-12-30"}} << "12:00" << true << unlocked;
        // The weekly entry under key "4" replaces the daily limit instead of adding to it: 90 - 40
        // = 50, where the daily 60 would leave 20.
        QTest::newRow("Thursday's weekly limit wins")
            << QJsonObject{{"dailyLimitMin", 60}, {"weeklyLimitsMin", QJsonObject{{"4", 90}}}} << "12:00" << true
            << QJsonObject{{"locked", false}, {"remainingMin", 50}};
        QTest::newRow("parent lock") << QJsonObject{{"lockedNow", true}} << "12:00" << true
                                     << QJsonObject{{"locked", true}, {"lockReason", "parent"}};
        QTest::newRow("locked until later") << QJsonObject{{"lockedUntil", utc("13:00")}} << "12:00" << true
                                            << QJsonObject{{"locked", true}, {"lockReason", "parent"}};
        QTest::newRow("locked until earlier") << QJsonObject{{"lockedUntil", utc("11:00")}} << "12:00" << true
                                              << QJsonObject{{"locked", false}};
        QTest::newRow("a temporary unlock lifts the parent lock")
            << QJsonObject{{"lockedNow", true}, {"unlockUntil", utc("12:30")}} << "12:00" << true << QJsonObject{{"locked", false}};
        // The unlock lifts the lock but gives no minutes, so the time left still reads 0.
        QTest::newRow("and the used-up limit")
            << QJsonObject{{"dailyLimitMin", 30}, {"unlockUntil", utc("12:30")}} << "12:00" << true
            << QJsonObject{{"locked", false}, {"remainingMin", 0}};
        QTest::newRow("bedtime in the evening") << QJsonObject{{"schedules", QJsonArray{bedtime({4})}}} << "22:00" << true
                                                << QJsonObject{{"locked", true}, {"lockReason", "schedule"}};
        // 05:00 on Thursday lies before the 06:30 end of the window that started on Wednesday, day
        // 3.
        QTest::newRow("bedtime after midnight belongs to the day before")
            << QJsonObject{{"schedules", QJsonArray{bedtime({3})}}} << "05:00" << true
            << QJsonObject{{"locked", true}, {"lockReason", "schedule"}};
        // Thursday's own window starts only at 21:30, so it does not cover that morning.
        QTest::newRow("bedtime of another day") << QJsonObject{{"schedules", QJsonArray{bedtime({4})}}} << "05:00" << true
                                                << QJsonObject{{"locked", false}};
        QTest::newRow("schedules not followed") << QJsonObject{{"schedules", QJsonArray{bedtime({4})}}} << "22:00" << false
                                                << QJsonObject{{"locked", false}};
        // The same day and hour as the evening row that locks, so the switch alone makes the
        // difference.
        QJsonObject off = bedtime({4});
        off.insert("enabled", false);
        QTest::newRow("a switched-off schedule") << QJsonObject{{"schedules", QJsonArray{off}}} << "22:00" << true
                                                 << QJsonObject{{"locked", false}};
        QTest::newRow("the parent's lock is named before the schedule")
            << QJsonObject{{"lockedNow", true}, {"schedules", QJsonArray{bedtime({4})}}} << "22:00" << true
            << QJsonObject{{"locked", true}, {"lockReason", "parent"}};
    }

    void locksAndRemainingTime()
    {
        QFETCH(QJsonObject, policy);
        QFETCH(QString, now);
        QFETCH(bool, followSchedules);
        QFETCH(QJsonObject, expected);
        // The earlier status holds a lock, a reason and 5 minutes that no row expects together, so
        // values carried over from it make a row fail.
        const QJsonObject before{{"todayMin", 40}, {"locked", true}, {"lockReason", "schedule"}, {"remainingMin", 5}, {"power", "on"}};
        const QJsonObject status = statusUnderPolicy(policy, before, at(qPrintable(now)), followSchedules);
        // A key missing from a QJsonObject reads as undefined, which equals only undefined. A row
        // that leaves out "remainingMin" thus demands that the status drops it too, and a reported
        // 0 would not pass.
        for (const char *key : {"locked", "lockReason", "remainingMin"})
            QCOMPARE(status.value(QLatin1String(key)), expected.value(QLatin1String(key)));
        // Everything else the device reported stays.
        QCOMPARE(status.value("todayMin"), 40);
        QCOMPARE(status.value("power"), "on");
    }
};

QTEST_GUILESS_MAIN(TestStatusUnderPolicy)
#include "tst_status_under_policy.moc"
