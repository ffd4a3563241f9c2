// When the demo family rings the parent: never before one interval after
// the app connected, the ringers in turn, an interval between two rings,
// and none while the parent is in a call or a ring still rings.
#include "tools/standin/ring_schedule.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kIntervalMs = 150;
// QTimer may fire a little early (coarse timers: 5 %).
constexpr qint64 kSlackMs = kIntervalMs / 10;

} // namespace

class TestRingSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringersTakeTurnsOneIntervalApart()
    {
        QList<qint64> at;
        QElapsedTimer clock;
        RingSchedule schedule(kIntervalMs, {{[] {}, [] { return false; }}, {[] {}, [] { return false; }}});
        QSignalSpy rang(&schedule, &RingSchedule::rang);
        connect(&schedule, &RingSchedule::rang, this, [&] { at.append(clock.elapsed()); });
        clock.start();
        schedule.appConnected();
        schedule.appConnected(); // a reconnect does not ring earlier or twice
        QTRY_COMPARE_WITH_TIMEOUT(rang.size(), 3, 20000);
        QCOMPARE(rang.at(0).at(0).toInt(), 0);
        QCOMPARE(rang.at(1).at(0).toInt(), 1);
        QCOMPARE(rang.at(2).at(0).toInt(), 0);
        QVERIFY2(at.at(0) >= kIntervalMs - kSlackMs, "the first ring came before one interval");
        for (int i = 1; i < at.size(); ++i)
            QVERIFY2(at.at(i) - at.at(i - 1) >= kIntervalMs - kSlackMs, "two rings came back to back");
    }

    void noRingWhileBusy()
    {
        bool inCall = true;
        int polls = 0;
        int rings = 0;
        RingSchedule schedule(kIntervalMs, {{[&] { ++rings; }, [&] { ++polls; return false; }},
                                            {[&] { ++rings; }, [&] { return inCall; }}});
        schedule.appConnected();
        QTRY_VERIFY_WITH_TIMEOUT(polls >= 3, 20000);
        QCOMPARE(rings, 0); // one busy ringer holds back every ring
        inCall = false;
        QTRY_COMPARE_WITH_TIMEOUT(rings, 1, 20000);
    }

    void noRingBeforeTheAppConnects()
    {
        int polls = 0;
        RingSchedule idle(kIntervalMs, {{[] {}, [&] { ++polls; return false; }}});
        RingSchedule other(kIntervalMs, {{[] {}, [] { return false; }}});
        QSignalSpy otherRang(&other, &RingSchedule::rang);
        other.appConnected();
        // Two intervals of the schedule that was started: the other one never looked.
        QTRY_COMPARE_WITH_TIMEOUT(otherRang.size(), 2, 20000);
        QCOMPARE(polls, 0);
    }
};

QTEST_GUILESS_MAIN(TestRingSchedule)
#include "tst_ring_schedule.moc"
