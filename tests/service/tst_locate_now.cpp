#include "app/service/api/service_api.h"
#include "app/service/locate_now.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/family/location_player.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

class TestLocateNow : public QObject {
    Q_OBJECT
    std::unique_ptr<RealtimeFixture> fx;

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
    }

    void init()
    {
        fx->resetService();
        fx->service->acceptConnections();
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("atOffset");
        QTest::addColumn<int>("requestedAgo"); // seconds before now the service took the request
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("quick");
        using A = LocationPlayer::Answer;
        QTest::newRow("fix 59 s before requestedAt ends the wait")
            << int(A::report) << -59 << 0 << int(LocateOutcome::found) << true;
        QTest::newRow("fix 60 s before requestedAt does not") << int(A::report) << -60 << 0 << int(LocateOutcome::waiting) << false;
        QTest::newRow("no fix gives waiting") << int(A::silent) << 0 << 0 << int(LocateOutcome::waiting) << false;
        // The seeded phone fix is 120 s old: 30 s before a request taken 90 s ago.
        QTest::newRow("a fix already fresh counts") << int(A::silent) << 0 << 90 << int(LocateOutcome::found) << true;
        QTest::newRow("a refusal fails") << int(A::refuse) << 0 << 0 << int(LocateOutcome::failed) << true;
    }

    void outcomes()
    {
        QFETCH(int, answer);
        QFETCH(int, atOffset);
        QFETCH(int, requestedAgo);
        QFETCH(int, outcome);
        QFETCH(bool, quick);
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        LocationPlayer player(*fx->service);
        player.setAnswer(LocationPlayer::Answer(answer), atOffset, 50);
        if (requestedAgo)
            player.setRequestedAt(QDateTime::currentDateTimeUtc().addSecs(-requestedAgo));
        QElapsedTimer clock;
        clock.start();
        const LocateOutcome got = tlmtest::runTask(locateDeviceNow(session->api().locations, &session->store(),
                                                                   QStringLiteral("dev-phone-lan"), LocateTimings{1500ms}));
        QCOMPARE(int(got), outcome);
        QCOMPARE(player.locateCount(), 1);
        if (quick)
            QVERIFY2(clock.elapsed() < 1400, "the wait should end at once");
        else
            QVERIFY(clock.elapsed() >= 1500);
    }

    void unreachableServiceFails()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        fx->service->refuseConnections();
        const LocateOutcome got = tlmtest::runTask(
            locateDeviceNow(session->api().locations, &session->store(), QStringLiteral("dev-phone-lan"), LocateTimings{500ms}));
        QCOMPARE(got, LocateOutcome::failed);
    }

    void storeGoneEndsTheWait()
    {
        auto session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
        LocationPlayer player(*fx->service);
        player.setAnswer(LocationPlayer::Answer::silent);
        auto store = std::make_unique<FamilyStore>();
        bool ended = false;
        LocateOutcome got = LocateOutcome::found;
        auto run = [&]() -> QCoro::Task<> {
            got = co_await locateDeviceNow(session->api().locations, store.get(), QStringLiteral("dev-phone-lan"),
                                           LocateTimings{60s});
            ended = true;
        };
        auto task = run();
        QTRY_COMPARE(player.locateCount(), 1);
        QTest::qWait(100);
        QVERIFY(!ended);
        store.reset();
        QTRY_VERIFY(ended);
        QCOMPARE(got, LocateOutcome::waiting);
    }
};

QTEST_GUILESS_MAIN(TestLocateNow)
#include "tst_locate_now.moc"
