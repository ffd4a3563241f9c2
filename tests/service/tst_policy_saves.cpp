#include "app/service/family_store.h"
#include "app/service/next_emission.h"
#include "app/service/policy_saves.h"
#include "app/service/service_failure.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

using tlmtest::runTask;

namespace {

const QString pc = QStringLiteral("dev-pc-minh");
const QString phone = QStringLiteral("dev-phone-lan");

// Starts a save and keeps its outcome, so a test can look at the app
// while the PUT is on its way.
struct StartedSave {
    bool done = false;
    std::optional<ServiceFailure> failure;
};

QCoro::Task<> keep(QCoro::Task<> task, std::shared_ptr<StartedSave> into)
{
    try {
        co_await std::move(task);
    } catch (const ServiceFailure &f) {
        into->failure = f;
    }
    into->done = true;
}

std::shared_ptr<StartedSave> start(QCoro::Task<> task)
{
    auto into = std::make_shared<StartedSave>();
    keep(std::move(task), into);
    return into;
}

QDateTime local(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

} // namespace

class TestPolicySaves : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RealtimeFixture> fx;
    std::unique_ptr<ChildDevicePlayer> player;
    std::unique_ptr<SignedInSession> session;

    const ChildDevice &held(const QString &id) const { return *session->store().state().device(id); }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
        // The test's time zone is seven hours ahead of UTC.
        QCOMPARE(QDateTime(QDate(2027, 1, 1), QTime(8, 0), Qt::LocalTime).offsetFromUtc(), 7 * 3600);
    }

    void init()
    {
        fx->resetService();
        player = std::make_unique<ChildDevicePlayer>(*fx->service);
        player->playEveryDevice();
        session = fx->makeSession();
        QVERIFY(fx->connectSession(*session));
    }

    void cleanup()
    {
        session.reset();
        player.reset();
    }

    // The state shows the change before the PUT has reached the service.
    void shownBeforeThePut()
    {
        player->setHoldPolicyReplies(true);
        DevicePolicy next = held(pc).policy;
        next.lockedNow = !next.lockedNow;
        const int before = int(player->policies(pc).size());
        auto save = start(putDevicePolicy(*session, held(pc), next));
        QCOMPARE(held(pc).policy, next);
        QCOMPARE(int(player->policies(pc).size()), before);
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 1; }, 20000));
        QVERIFY(!save->done);
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return save->done; }, 20000));
        QVERIFY(!save->failure);
    }

    // The body is the whole policy as written: optional members only when
    // set, moments in UTC with "Z".
    void bodyIsTheWholePolicy_data()
    {
        QTest::addColumn<DevicePolicy>("policy");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("until");
        DevicePolicy plain;
        QTest::newRow("nothing optional") << plain << QStringList{"lockedNow", "apps", "web", "schedules"}
                                          << QStringList{"lockedUntil", "quickBlock", "internetOkUntil", "language"}
                                          << QString();
        DevicePolicy timed;
        timed.lockedUntil = local(2027, 1, 1, 8, 0);
        timed.quickBlock = QuickBlock{true, false, local(2027, 1, 1, 23, 30)};
        QTest::newRow("timed lock and quick block in local time")
            << timed << QStringList{"lockedUntil", "quickBlock"} << QStringList{"unlockUntil", "gamesOkUntil"}
            << QStringLiteral("2027-01-01T01:00:00.000Z");
    }
    void bodyIsTheWholePolicy()
    {
        QFETCH(DevicePolicy, policy);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QString, until);
        runTask(putDevicePolicy(*session, held(pc), policy));
        const QJsonObject body = player->policies(pc).last();
        for (const QString &key : present)
            QVERIFY2(body.contains(key), qPrintable(key));
        for (const QString &key : absent)
            QVERIFY2(!body.contains(key), qPrintable(key));
        if (!until.isEmpty()) {
            QCOMPARE(body.value("lockedUntil").toString(), until);
            QCOMPARE(body.value("quickBlock").toObject().value("until").toString(),
                     QStringLiteral("2027-01-01T16:30:00.000Z"));
        }
        QCOMPARE(body, devicePolicyToJson(policy));
    }

    // A refused PUT keeps the new policy and hands the service's text on;
    // a pushed device event then brings the service's copy back.
    void refusalKeepsTheNewPolicyUntilAPush()
    {
        const DevicePolicy stored = held(pc).policy;
        player->setMode(ChildDevicePlayer::Mode::refuse);
        player->setRefusal(409, QStringLiteral("Policy is read-only right now"));
        DevicePolicy next = stored;
        next.dailyLimitMin = 15;
        try {
            runTask(putDevicePolicy(*session, held(pc), next));
            QFAIL("the refusal did not reach the caller");
        } catch (const ServiceFailure &f) {
            QCOMPARE(f.status, 409);
            QCOMPARE(f.message, QStringLiteral("Policy is read-only right now"));
        }
        QCOMPARE(held(pc).policy, next);
        player->pushPolicyChange(pc, fx->service->state().device(pc).value("policy").toObject());
        QVERIFY(QTest::qWaitFor([&] { return held(pc).policy == stored; }, 20000));
    }

    // Location off drops the newest fix at once, with the new policy in
    // the same notification, even when the PUT fails.
    void locationOffDropsTheFix()
    {
        QVERIFY(session->store().state().deviceLocations.contains(phone));
        player->setMode(ChildDevicePlayer::Mode::refuse);
        DevicePolicy next = held(phone).policy;
        next.locationEnabled = false;
        const int before = fx->notifications;
        auto save = start(putDevicePolicy(*session, held(phone), next));
        QCOMPARE(fx->notifications, before + 1);
        QVERIFY(!session->store().state().deviceLocations.contains(phone));
        QVERIFY(QTest::qWaitFor([&] { return save->done; }, 20000));
        QVERIFY(save->failure);
        QVERIFY(!session->store().state().deviceLocations.contains(phone));
    }

    // A device the state does not hold is appended.
    void unknownDeviceIsAppended()
    {
        ChildDevice stranger = held(pc);
        stranger.id = QStringLiteral("dev-new");
        const qsizetype count = session->store().state().devices.size();
        auto save = start(putDevicePolicy(*session, stranger, stranger.policy));
        QCOMPARE(session->store().state().devices.size(), count + 1);
        QCOMPARE(session->store().state().devices.last().id, QStringLiteral("dev-new"));
        QVERIFY(QTest::qWaitFor([&] { return save->done; }, 20000));
        QCOMPARE(save->failure->kind, ServiceFailure::Kind::notFound);
    }

    // Two quick saves of one device with the first reply held: the second
    // PUT waits for the first answer, so the service ends with what the
    // app shows.
    void quickSavesGoOutInOrder()
    {
        player->setHoldPolicyReplies(true);
        DevicePolicy first = held(pc).policy;
        first.dailyLimitMin = 60;
        DevicePolicy second = first;
        second.dailyLimitMin = 90;
        auto a = start(putDevicePolicy(*session, held(pc), first));
        auto b = start(putDevicePolicy(*session, held(pc), second));
        QCOMPARE(held(pc).policy, second);
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 1; }, 20000));
        QTest::qWait(200);
        QCOMPARE(player->heldPolicyReplies(), 1); // the second has not gone out
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 1 && a->done; }, 20000));
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return b->done; }, 20000));
        QVERIFY(!a->failure && !b->failure);
        QCOMPARE(fx->service->state().device(pc).value("policy").toObject(), devicePolicyToJson(second));
    }

    // Saves of different devices go out at once.
    void differentDevicesAtOnce()
    {
        player->setHoldPolicyReplies(true);
        auto a = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        auto b = start(putDevicePolicy(*session, held(phone), held(phone).policy));
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 2; }, 20000));
        player->releaseNext();
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return a->done && b->done; }, 20000));
    }

    // No answer within the bound: the save fails with a timeout, and the
    // next save of the device goes out.
    void boundedWait()
    {
        policySavesOf(*session).setTimeoutMs(300);
        player->setHoldPolicyReplies(true);
        auto a = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        QVERIFY(QTest::qWaitFor([&] { return a->done; }, 20000));
        QCOMPARE(a->failure->kind, ServiceFailure::Kind::timeout);
        // The next save waits long enough for its held answer on a busy machine.
        policySavesOf(*session).setTimeoutMs(20000);
        auto b = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 2; }, 20000));
        player->releaseNext();
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return b->done; }, 20000));
        QVERIFY(!b->failure);
    }

    // A sender that emits twice before the event loop runs passes one wait
    // only: the second emission came before the next wait began.
    void oneEmissionPassesOneWait()
    {
        QObject sender;
        int passed = 0;
        auto twoWaits = [](QObject *from, int *count) -> QCoro::Task<> {
            co_await nextEmission(from, &QObject::objectNameChanged);
            ++*count;
            co_await nextEmission(from, &QObject::objectNameChanged);
            ++*count;
        };
        auto waits = twoWaits(&sender, &passed);
        sender.setObjectName(QStringLiteral("a"));
        sender.setObjectName(QStringLiteral("b"));
        QTRY_COMPARE(passed, 1);
        QCoreApplication::processEvents(); // whatever the two emissions queued
        QCOMPARE(passed, 1);
        sender.setObjectName(QStringLiteral("c"));
        QTRY_COMPARE(passed, 2);
    }

    // Turns that pass twice before a waiting save runs (saves of other
    // devices ending together) wake it once; it goes out in its turn.
    void turnsPassingTogetherWakeAWaitOnce()
    {
        player->setHoldPolicyReplies(true);
        auto a = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        auto b = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 1; }, 20000));
        PolicySaves &saves = policySavesOf(*session);
        Q_EMIT saves.turnPassed();
        Q_EMIT saves.turnPassed();
        QCoreApplication::processEvents();
        QCOMPARE(player->heldPolicyReplies(), 1);
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return a->done && player->heldPolicyReplies() == 1; }, 20000));
        player->releaseNext();
        QVERIFY(QTest::qWaitFor([&] { return b->done; }, 20000));
        QVERIFY(!a->failure && !b->failure);
    }

    // A waiting save fails when the session closes; nothing more goes out.
    void closeEndsWaitingSaves()
    {
        player->setHoldPolicyReplies(true);
        auto a = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        auto b = start(putDevicePolicy(*session, held(pc), held(pc).policy));
        QVERIFY(QTest::qWaitFor([&] { return player->heldPolicyReplies() == 1; }, 20000));
        session->close();
        QVERIFY(QTest::qWaitFor([&] { return a->done && b->done; }, 20000));
        QVERIFY(a->failure && b->failure);
        QCOMPARE(player->heldPolicyReplies(), 1);
    }

    // Ending a pause writes the present moment in UTC.
    void endingAPause()
    {
        const QDateTime now = local(2027, 3, 1, 9, 15);
        runTask(updateDevicePolicyField(*session, held(pc), now));
        QCOMPARE(player->policies(pc).last().value("pauseEnd").toString(), QStringLiteral("2027-03-01T02:15:00.000Z"));
    }
};

int main(int argc, char **argv)
{
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    QCoreApplication app(argc, argv);
    TestPolicySaves test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_policy_saves.moc"
