/*
 * Checks the quick block rules as plain functions, with no service or screen. Tables cover whether
 * a schedule or a manual block holds at a moment, which policy a change of blocks produces, and
 * which text rows describe the result. The current time is passed in as an argument, built by
 * at(day, hour, minute) in local time, so results do not depend on the clock. Expected JSON is in
 * UTC, seven hours behind local time, which is why main() fixes the time zone before anything
 * else.
 */
#include "app/kit/quick_block_rows.h"
#include "app/service/quick_block_state.h"
#include "tests/rules/quick_block_fixtures.h"

#include <QJsonDocument>
#include <QTest>

using namespace qbfix;

class TestQuickBlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The tables rest on these two facts. With another offset the UTC texts in applying_data()
        // would be wrong, and the day sets below count on at(1, ...) being a Friday, day 5 where
        // Monday is 1 and Sunday 7.
        QCOMPARE(at(1, 8, 0).offsetFromUtc(), 7 * 3600);
        QCOMPARE(at(1, 8, 0).date().dayOfWeek(), 5);
    }

    void scheduleInForce_data()
    {
        QTest::addColumn<Schedule>("rule");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("inForce");
        // An overnight schedule belongs to the day it starts on. With day 5, the hours after
        // midnight on Saturday count, while Friday 05:00 would belong to Thursday's night and
        // Saturday 22:30 to Saturday's.
        const Schedule friNight = schedule("night", {5}, "22:00", "06:00");
        QTest::newRow("Friday 23:00") << friNight << at(1, 23, 0) << true;
        QTest::newRow("Saturday 05:59") << friNight << at(2, 5, 59) << true;
        QTest::newRow("Friday 05:00") << friNight << at(1, 5, 0) << false;
        QTest::newRow("Saturday 22:30") << friNight << at(2, 22, 30) << false;
        QTest::newRow("Saturday 06:00 is its end") << friNight << at(2, 6, 0) << false;
        // The same instant as Friday 23:00 local, read in UTC, is 16:00.
        QTest::newRow("Friday 23:00 local given in UTC") << friNight << at(1, 23, 0).toUTC() << false;
        // Here the day before wraps around the week: Monday is 1, and the day it has to look back
        // to is 7, not 0.
        const Schedule sunNight = schedule("sun", {7}, "21:00", "07:00");
        QTest::newRow("Sunday into Monday: Sunday 21:30") << sunNight << at(3, 21, 30) << true;
        QTest::newRow("Sunday into Monday: Monday 06:59") << sunNight << at(4, 6, 59) << true;
        QTest::newRow("Sunday into Monday: Monday 21:30") << sunNight << at(4, 21, 30) << false;
        // Equal times make an empty span and not a full day, even with all seven days set and the
        // moment exactly on the start.
        QTest::newRow("start equal to end") << schedule("x", {1, 2, 3, 4, 5, 6, 7}, "08:00", "08:00") << at(1, 8, 0)
                                            << false;
        QTest::newRow("disabled") << schedule("x", {5}, "08:00", "18:00", ScheduleAction::noInternet, false)
                                  << at(1, 9, 0) << false;
        // The start minute is inside the span and the end minute outside: 08:00 is in force, 18:00
        // in the next row is not.
        QTest::newRow("daytime, inside") << schedule("x", {5}, "08:00", "18:00") << at(1, 8, 0) << true;
        QTest::newRow("daytime, at the end") << schedule("x", {5}, "08:00", "18:00") << at(1, 18, 0) << false;
        QTest::newRow("daytime, other day") << schedule("x", {4}, "08:00", "18:00") << at(1, 9, 0) << false;
    }
    void scheduleInForce()
    {
        QFETCH(Schedule, rule);
        QFETCH(QDateTime, moment);
        QFETCH(bool, inForce);
        QCOMPARE(isScheduleInForce(rule, moment), inForce);
    }

    // A manual block needs at least one flag, and an end that is either absent or still ahead. The
    // moment is 09:00 for these rows, so an end at 10:00 holds and one at 08:00 has run out
    // whatever the flags say.
    void manualActive_data()
    {
        QTest::addColumn<QuickBlock>("block");
        QTest::addColumn<bool>("active");
        QTest::newRow("no end") << QuickBlock{true, false, std::nullopt} << true;
        QTest::newRow("end ahead") << QuickBlock{false, true, at(1, 10, 0)} << true;
        QTest::newRow("end passed") << QuickBlock{true, true, at(1, 8, 0)} << false;
        QTest::newRow("both flags false") << QuickBlock{false, false, std::nullopt} << false;
    }
    void manualActive()
    {
        QFETCH(QuickBlock, block);
        QFETCH(bool, active);
        QCOMPARE(isQuickBlockActive(block, at(1, 9, 0)), active);
    }

    // applyQuickBlock's policy over the cases of the evaluation.
    void applying_data()
    {
        QTest::addColumn<ChildDevice>("dev");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("games");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<std::optional<QDateTime>>("until");
        QTest::addColumn<QByteArray>("want"); // quickBlock, internetOkUntil, gamesOkUntil as JSON
        const QDateTime nine = at(1, 9, 0);
        // 10:00 local is 03:00 UTC, which is the "until" expected here.
        QTest::newRow("both for an hour, nothing in force")
            << device() << nine << true << true << std::optional<QDateTime>(at(1, 10, 0))
            << QByteArray(R"({"quickBlock":{"noGames":true,"noInternet":true,"until":"2027-01-01T03:00:00.000Z"}})");
        // The manual internet flag is dropped, and since no schedule is in force nothing new has
        // to be lifted. The ok-until of 11:00 is still ahead of 09:00, so it stays, written as
        // 04:00 UTC.
        ChildDevice lifted = device();
        lifted.policy.internetOkUntil = at(1, 11, 0);
        lifted.policy.quickBlock = QuickBlock{true, false, std::nullopt};
        QTest::newRow("ok-until ahead: unblocking internet keeps it")
            << lifted << nine << false << false << std::optional<QDateTime>()
            << QByteArray(R"({"internetOkUntil":"2027-01-01T04:00:00.000Z"})");
        // Homework blocks internet from 08:00 to 10:30 and so covers 09:00. Dropping the manual
        // games flag is enough for games, but internet needs an ok-until at the schedule's end,
        // 10:30 local or 03:30 UTC.
        const Schedule homework = schedule("Homework", {5}, "08:00", "10:30");
        QTest::newRow("unblock everything during a schedule lifts it to its end")
            << device({homework}, QuickBlock{false, true, std::nullopt}) << nine << false << false
            << std::optional<QDateTime>() << QByteArray(R"({"internetOkUntil":"2027-01-01T03:30:00.000Z"})");
        // The ok-until of 08:30 has passed by 09:00, so Homework holds the internet by itself.
        // Asking for an internet block then adds no flag, and the 12:00 end is not stored because
        // there is no manual block to carry it.
        ChildDevice held = device({homework});
        held.policy.internetOkUntil = at(1, 8, 30);
        QTest::newRow("internet while a schedule holds it: no manual flag, ok-until cleared")
            << held << nine << false << true << std::optional<QDateTime>(at(1, 12, 0)) << QByteArray("{}");
        // Both blocks are asked for, but Homework already covers internet, so the manual flag is
        // set for games alone.
        QTest::newRow("games on top of a net schedule: manual games only")
            << device({homework}) << nine << true << true << std::optional<QDateTime>()
            << QByteArray(R"({"quickBlock":{"noGames":true,"noInternet":false}})");
        // The lift starts on Friday at 23:15:42 and the schedule ends on Saturday at 06:00. That
        // is 23:00 UTC on Friday, so the expected date is still 1 January.
        const Schedule night = schedule("", {5}, "22:00", "06:00");
        QTest::newRow("lifting an overnight block before midnight ends next morning")
            << device({night}) << at(1, 23, 15, 42) << false << false << std::optional<QDateTime>()
            << QByteArray(R"({"internetOkUntil":"2027-01-01T23:00:00.000Z"})");
    }
    void applying()
    {
        QFETCH(ChildDevice, dev);
        QFETCH(QDateTime, now);
        QFETCH(bool, games);
        QFETCH(bool, internet);
        QFETCH(std::optional<QDateTime>, until);
        QFETCH(QByteArray, want);
        // Mind the order of the flags: quickBlockPolicy() takes games before internet, while
        // QuickBlock lists internet first. Swapping them still compiles.
        const QJsonObject body = devicePolicyToJson(quickBlockPolicy(dev, games, internet, until, now));
        QJsonObject got;
        // The policy has other fields that these rows do not describe, so the comparison is cut
        // down to the three keys that a quick block may touch.
        for (const char *key : {"quickBlock", "internetOkUntil", "gamesOkUntil"}) {
            if (body.contains(QLatin1String(key)))
                got.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        // The wanted text is parsed and written again, so its spacing and key order do not matter.
        // Comparing texts rather than objects makes a failure readable.
        QCOMPARE(QJsonDocument(got).toJson(QJsonDocument::Compact), QJsonDocument::fromJson(want).toJson(QJsonDocument::Compact));
    }

    // Rows come out as internet, then games, and a kind that is not blocked has none. Inside the
    // brackets the schedules come first and the manual block last.
    void rows_data()
    {
        QTest::addColumn<ChildDevice>("dev");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("rows");
        const QDateTime nine = at(1, 9, 0);
        QTest::newRow("nothing blocked") << device() << nine << QStringList{};
        // Both schedules cover 09:00. The row shows the later end, 11:15 and not 10:00, because
        // internet stays blocked until the last of them is over.
        QTest::newRow("two schedules in list order, later end")
            << device({schedule("Homework", {5}, "08:00", "10:00"), schedule("Reading", {5}, "08:30", "11:15")}) << nine
            << QStringList{R"(Internet until 11:15 (schedule "Homework", schedule "Reading"))"};
        QTest::newRow("a blank label is shown by its times")
            << device({schedule("  ", {5}, "22:00", "06:00")}) << at(1, 23, 0)
            << QStringList{R"(Internet until 06:00 (schedule "22:00–06:00"))"};
        // No end counts as later than any time, so Homework's 10:00 is not shown although Homework
        // is still named as a reason.
        QTest::newRow("a manual block without end beats a schedule's end")
            << device({schedule("Homework", {5}, "08:00", "10:00")}, QuickBlock{true, true, std::nullopt}) << nine
            << QStringList{R"(Internet until you turn it off (schedule "Homework", you blocked it))",
                           "Games until you turn it off (you blocked it)"};
        QTest::newRow("a manual end later than the schedule's")
            << device({schedule("Homework", {5}, "08:00", "10:00")}, QuickBlock{true, false, at(1, 21, 30)}) << nine
            << QStringList{R"(Internet until 21:30 (schedule "Homework", you blocked it))"};
        QTest::newRow("games schedule only")
            << device({schedule("NoGames", {5}, "08:00", "12:00", ScheduleAction::noGames)}) << nine
            << QStringList{R"(Games until 12:00 (schedule "NoGames"))"};
        // A lock is in force at 09:00 here, but it is neither an internet nor a games block, so
        // the list stays empty.
        QTest::newRow("lock schedules are not rows")
            << device({schedule("Bed", {5}, "08:00", "12:00", ScheduleAction::lock)}) << nine << QStringList{};
    }
    void rows()
    {
        QFETCH(ChildDevice, dev);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, rows);
        QCOMPARE(quickBlockRows(computeQuickBlockState(dev, now)), rows);
    }

    // Bad input reads as the defaults and evaluates without failing.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("policy");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("quickBlock is a number") << QByteArray(R"({"quickBlock": 5})") << false;
        QTest::newRow("quickBlock is a list") << QByteArray(R"({"quickBlock": [true]})") << false;
        QTest::newRow("quickBlock flags are texts") << QByteArray(R"({"quickBlock": {"noInternet": "yes"}})") << false;
        // The hours cover 09:00, so only the days can keep this schedule out of force. Neither 0
        // nor 8 is a weekday, and they must not wrap round to a real one.
        QTest::newRow("days 0 and 8") << QByteArray(
            R"({"schedules": [{"id": "s1", "days": [0, 8], "start": "00:00", "end": "23:59", "action": "noInternet"}]})")
                                      << false;
        // The bad numbers beside it do not spoil day 5: on Friday at 09:00 the schedule blocks
        // games.
        QTest::newRow("days 5 among 0 and 8") << QByteArray(
            R"({"schedules": [{"id": "s1", "days": [0, 5, 8], "start": "08:00", "end": "10:00", "action": "noGames"}]})")
                                              << true;
    }
    void badInput()
    {
        QFETCH(QByteArray, policy);
        QFETCH(bool, blocked);
        ChildDevice d = device();
        // An exception thrown by the parser is turned into a failure of this row with its message,
        // instead of escaping from the test function.
        try {
            d.policy = parseDevicePolicy(QJsonDocument::fromJson(policy).object());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        const QuickBlockState s = computeQuickBlockState(d, at(1, 9, 0));
        QCOMPARE(isAnythingBlockedNow(s), blocked);
    }
};

int main(int argc, char **argv)
{
    // The zone must be set before Qt first reads local time, otherwise the offset checked in
    // initTestCase() may not hold.
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QCoreApplication app(argc, argv);
    TestQuickBlock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quick_block.moc"
