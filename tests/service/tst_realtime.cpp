#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/live_frame_sender.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"
#include "tests/service/realtime_fixture.h"
#include "tests/service/store_edits.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

const QString kSharedFamily = QStringLiteral("fam-b");

int pings(const FamilyRealtimeDouble &realtime, const QString &family = {})
{
    int n = 0;
    for (const auto &f : realtime.receivedFrames()) {
        if (f.text == QLatin1String("ping") && f.family == family)
            ++n;
    }
    return n;
}

QStringList messagesOf(const FamilyRealtimeDouble &realtime, const QString &family = {})
{
    QStringList out;
    for (const auto &f : realtime.receivedMessages()) {
        if (f.family == family)
            out << f.text;
    }
    return out;
}

// The ServiceFailure a task fails with, or none (another failure gives
// status -1). QCoro's waitFor does not pass failures on.
QCoro::Task<std::optional<ServiceFailure>> serviceFailureOf(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const ServiceFailure &e) {
        co_return e;
    } catch (const std::exception &e) {
        co_return ServiceFailure(ServiceFailure::Kind::badReply, QString::fromUtf8(e.what()), -1);
    }
    co_return std::nullopt;
}

bool connected(const QPointer<QWebSocket> &socket)
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

} // namespace

class TestRealtime : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RealtimeFixture> fx;
    QList<qint64> loadTimes; // ms since `clock` started, one per GET /v1/family
    QList<int> delaysAtLoad;  // the watched store's retryDelaySeconds at each of them
    QPointer<FamilyRealtimeChannel> watched;
    QElapsedTimer clock;

    void share(bool on)
    {
        fx->service->state().family.insert(
            "shared", on ? QJsonArray{QJsonObject{{"familyId", kSharedFamily}, {"ownerName", "Bao"}}} : QJsonArray{});
    }

    std::unique_ptr<SignedInSession> connectedStore(double scale = 0.01)
    {
        auto session = fx->makeSession(scale);
        return fx->connectSession(*session) ? std::move(session) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<RealtimeFixture>();
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
        clock.start();
        connect(fx->service.get(), &FamilyServiceDouble::requestReceived, this, [this](const FamilyRequest &r) {
            if (r.method == "GET" && r.path == QLatin1String("/v1/family")) {
                loadTimes << clock.elapsed();
                if (watched)
                    delaysAtLoad << watched->retryDelaySeconds();
            }
        });
        ServiceTexts texts;
        texts.languageCode = [] { return QStringLiteral("en"); };
        setServiceTexts(texts);
    }

    void init()
    {
        fx->service->state() = ServiceFamilyState::seeded();
        fx->service->clearRequests();
        fx->service->realtime().setRefuseUpgrades(false);
        fx->service->realtime().setAnswerPing(true);
        fx->service->realtime().clearRecords();
        fx->clockOffsetMs = 0;
        fx->notifications = 0;
        loadTimes.clear();
        delaysAtLoad.clear();
        watched = nullptr;
    }

    void socketAddressesCarryTokenCapsAndFamily()
    {
        share(true);
        auto session = connectedStore(1.0);
        QVERIFY(session);
        QTRY_COMPARE(fx->service->realtime().connectedCount(kSharedFamily), 1);
        const auto queries = fx->service->realtime().socketQueries();
        QCOMPARE(queries.size(), 2);
        for (const QUrlQuery &q : queries) {
            QCOMPARE(q.queryItemValue("token"), QStringLiteral("tok-1"));
            QCOMPARE(q.queryItemValue("caps"), QStringLiteral("installedSig"));
        }
        QStringList families{queries.at(0).queryItemValue("family"), queries.at(1).queryItemValue("family")};
        families.sort();
        QCOMPARE(families, (QStringList{"", kSharedFamily}));
        QVERIFY(messagesOf(fx->service->realtime()).isEmpty()); // no greeting frame
    }

    // The counting tests tick every 500 ms, so that a busy machine does not
    // hold the timer up long enough to look like a stall.
    void keepAlivePingsOncePerTick()
    {
        auto session = connectedStore(0.02);
        QVERIFY(session);
        const QDateTime opened = session->channel().lastOwnMessageAt();
        fx->notifications = 0;
        QTest::qWait(2200); // about four 500 ms ticks
        const int ticksNotified = fx->notifications; // every second tick notifies
        const int own = pings(fx->service->realtime());
        QVERIFY2(ticksNotified >= 1, "the keep-alive notified nobody");
        QVERIFY2(own >= 2 * ticksNotified && own <= 2 * ticksNotified + 1, qPrintable(QString::number(own)));
        // Each "pong" counts as a frame of the own socket.
        QVERIFY(session->channel().lastOwnMessageAt() > opened);
        QCOMPARE(!session->channel().ownSocket(), false);
    }

    void keepAlivePingsSharedSocketsTwice()
    {
        share(true);
        auto session = connectedStore(0.02);
        QVERIFY(session);
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        fx->service->realtime().clearRecords();
        QTest::qWait(1600);
        const int own = pings(fx->service->realtime());
        const int shared = pings(fx->service->realtime(), kSharedFamily);
        QVERIFY(own >= 2);
        QVERIFY2(shared >= 2 * own - 2 && shared <= 2 * own + 2, qPrintable(QStringLiteral("%1 %2").arg(own).arg(shared)));
    }

    void silentSocketIsReconnected()
    {
        share(true);
        auto session = connectedStore();
        QVERIFY(session);
        QPointer<QWebSocket> first = session->channel().ownSocket();
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        QPointer<QWebSocket> firstShared = session->channel().sharedSocket(kSharedFamily);
        const int loads = fx->familyLoads();
        fx->service->realtime().setAnswerPing(false); // nothing arrives any more
        QTRY_VERIFY_WITH_TIMEOUT(session->channel().ownSocket() && session->channel().ownSocket() != first, TLM_CONDITION_WAIT_MS);
        QVERIFY(fx->familyLoads() > loads);
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        QVERIFY(session->channel().sharedSocket(kSharedFamily) != firstShared);
    }

    void heldUpTimerReconnectsAtOnce()
    {
        auto session = connectedStore();
        QVERIFY(session);
        QPointer<QWebSocket> first = session->channel().ownSocket();
        fx->clockOffsetMs += 61'000; // the next tick finds more than 60 s since the last one
        QTRY_VERIFY_WITH_TIMEOUT(session->channel().ownSocket() && session->channel().ownSocket() != first, TLM_CONDITION_WAIT_MS);
        QVERIFY(!session->channel().reconnectBusy() || QTest::qWaitFor([&] { return !session->channel().reconnectBusy(); }, 20000));
    }

    void droppedSocketRetriesWithBackOff()
    {
        auto session = connectedStore();
        QVERIFY(session);
        fx->service->realtime().setRefuseUpgrades(true);
        loadTimes.clear();
        watched = &session->channel();
        const qint64 dropped = clock.elapsed();
        fx->service->realtime().dropAll();
        // Waits of 10, 20, 40 channel seconds (100, 200, 400 ms here), one
        // family load after each, however many events a failure raises.
        QTRY_VERIFY_WITH_TIMEOUT(loadTimes.size() >= 3, TLM_CONDITION_WAIT_MS);
        QCOMPARE(delaysAtLoad.mid(0, 3), (QList<int>{20, 40, 80}));
        const qint64 g1 = loadTimes.at(0) - dropped, g2 = loadTimes.at(1) - loadTimes.at(0),
                     g3 = loadTimes.at(2) - loadTimes.at(1);
        qInfo() << "retry gaps (ms):" << g1 << g2 << g3;
        QVERIFY(g1 >= 95 && g1 < 100 + 1000);
        QVERIFY(g2 >= 195 && g2 < 200 + 1000);
        QVERIFY(g3 >= 395 && g3 < 400 + 1000);

        // The fourth opening succeeds: the back-off starts again from 10 s,
        // and events flow on the new socket.
        fx->service->realtime().setRefuseUpgrades(false);
        QTRY_VERIFY_WITH_TIMEOUT(connected(session->channel().ownSocket()), TLM_CONDITION_WAIT_MS);
        QCOMPARE(session->channel().retryDelaySeconds(), 10);
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral(R"({"t":"removed","deviceId":"dev-tv-living"})")));
        QCOMPARE(session->store().state().devices.size(), 2);
        loadTimes.clear();
        const qint64 droppedAgain = clock.elapsed();
        fx->service->realtime().dropAll();
        QTRY_VERIFY(loadTimes.size() >= 1);
        QVERIFY(loadTimes.at(0) - droppedAgain < 100 + 1000);
        QTRY_VERIFY(connected(session->channel().ownSocket()));
    }

    void droppedMidStreamEndsEqualToTheService()
    {
        auto session = connectedStore();
        QVERIFY(session);
        QPointer<QWebSocket> first = session->channel().ownSocket();
        auto status = [](int minutes) {
            const QJsonObject s{{"locked", false}, {"todayMin", minutes}, {"remainingMin", 90 - minutes}};
            return QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "status"}, {"deviceId", "dev-pc-minh"}, {"status", s}})
                                         .toJson(QJsonDocument::Compact));
        };
        // A stream of statuses, cut in the middle.
        for (int i = 0; i < 40; ++i)
            fx->service->realtime().pushText(status(i));
        fx->service->realtime().dropAll();
        // While no socket is open the family changes at the service.
        QJsonObject pc = fx->service->state().device("dev-pc-minh");
        pc.insert("name", "Study PC");
        QJsonObject pcStatus = pc.value("status").toObject();
        pcStatus.insert("todayMin", 77);
        pcStatus.insert("locked", true);
        pc.insert("status", pcStatus);
        fx->service->state().setDevice(pc);
        QVERIFY(fx->service->state().removeDevice("dev-tv-living"));
        for (int i = 40; i < 60; ++i)
            fx->service->realtime().pushText(status(i)); // nobody listens: lost

        // The retry reloads the family and reconnects; the store then holds
        // exactly what the service holds.
        QTRY_VERIFY_WITH_TIMEOUT(connected(session->channel().ownSocket()) && session->channel().ownSocket() != first, TLM_CONDITION_WAIT_MS);
        QList<ChildDevice> expected;
        for (const QJsonValue &d : fx->service->state().devices())
            expected << parseChildDevice(d.toObject().value("id").toString(), d.toObject());
        QTRY_COMPARE(session->store().state().devices, expected);
        QCOMPARE(session->store().state().devices.first().name, QStringLiteral("Study PC"));
        QCOMPARE(session->store().state().devices.first().status.todayMin, std::optional<int>(77));
        // And pushes flow again on the new socket.
        QVERIFY(fx->pushAndSettle(*session, status(5)));
        QCOMPARE(session->store().state().devices.first().status.todayMin, std::optional<int>(5));
    }

    void retryWaitsForAnObserver()
    {
        auto session = std::make_unique<SignedInSession>(*fx->client);
        session->channel().timings().scale = 0.01;
        QCoro::waitFor(session->family().loadFamily());
        QTRY_VERIFY(connected(session->channel().ownSocket()));
        const int loads = fx->familyLoads();
        fx->service->realtime().dropAll();
        QTest::qWait(300);
        QCOMPARE(fx->familyLoads(), loads); // nobody observes: nothing reloads
        QVERIFY(!session->channel().ownSocket());
    }

    void sharedSocketsFollowTheMemberships()
    {
        auto session = connectedStore(1.0);
        QVERIFY(session);
        QVERIFY(session->channel().sharedFamilies().isEmpty());
        share(true);
        QCoro::waitFor(session->family().loadFamily());
        QTRY_COMPARE(fx->service->realtime().connectedCount(kSharedFamily), 1);
        QVERIFY(fx->pushAndSettle(*session, QStringLiteral(R"({"t":"device","device":{"id":"dev-b1"}})"), kSharedFamily));
        QCOMPARE(session->store().state().devices.last().sharedBy, std::optional<QString>("Bao"));
        share(false);
        QCoro::waitFor(session->family().loadFamily());
        QVERIFY(session->channel().sharedFamilies().isEmpty() && session->channel().sharedLastMessageAt().isEmpty());
        QTRY_COMPARE(fx->service->realtime().connectedCount(kSharedFamily), 0);
    }

    void endedSharedSocketReopensWhileShared()
    {
        share(true);
        auto session = connectedStore();
        QVERIFY(session);
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        QPointer<QWebSocket> first = session->channel().sharedSocket(kSharedFamily);
        const int loads = fx->familyLoads();
        first->abort(); // the stream ends
        QTRY_VERIFY_WITH_TIMEOUT(session->channel().sharedSocket(kSharedFamily) != first
                                     && connected(session->channel().sharedSocket(kSharedFamily)), TLM_CONDITION_WAIT_MS);
        QCOMPARE(fx->familyLoads(), loads); // reopened by the shared retry, not by a reload

        // Gone from the memberships by the time the retry fires: stays closed.
        editFamily(session->store(), [](FamilyState &s) { s.memberships.clear(); });
        session->channel().sharedSocket(kSharedFamily)->abort();
        QTest::qWait(400); // past the 150 ms retry
        QVERIFY(!session->channel().sharedSocket(kSharedFamily));
    }

    void reconnectClosesEverythingOnce()
    {
        share(true);
        auto session = connectedStore(1.0);
        QVERIFY(session);
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        QPointer<QWebSocket> own = session->channel().ownSocket();
        QPointer<QWebSocket> shared = session->channel().sharedSocket(kSharedFamily);
        session->channel().setRetryDelaySeconds(40);
        const int loads = fx->familyLoads();
        auto first = session->channel().reconnect();
        auto second = session->channel().reconnect(); // busy: returns at once
        QVERIFY(second.isReady());
        QCoro::waitFor(first);
        QCOMPARE(fx->familyLoads(), loads + 1);
        QVERIFY(!session->channel().reconnectBusy());
        QCOMPARE(session->channel().retryDelaySeconds(), 10);
        QVERIFY(session->channel().ownSocket() && session->channel().ownSocket() != own);
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        QVERIFY(session->channel().sharedSocket(kSharedFamily) != shared);
    }

    void liveFramesTakeTheSocketOfTheirFamily()
    {
        share(true);
        auto session = connectedStore(1.0);
        QVERIFY(session);
        QTRY_VERIFY(connected(session->channel().sharedSocket(kSharedFamily)));
        ChildDevice cousin;
        cousin.id = "dev-b1";
        cousin.familyId = kSharedFamily;
        session->store().upsertDevice(cousin);
        session->store().applyLiveSession(LiveSessionEvent{kSharedFamily, false, QStringLiteral("started"), QStringLiteral("s-shared")});

        QCoro::waitFor(sendLiveFrame(session->channel(), session->store(), OutgoingLiveFrame{.op = "offer", .deviceId = "dev-pc-minh"}));
        QCoro::waitFor(sendLiveFrame(session->channel(), session->store(), OutgoingLiveFrame{.op = "offer", .deviceId = "dev-b1"}));
        QCoro::waitFor(sendLiveFrame(session->channel(), session->store(), OutgoingLiveFrame{.op = "ice", .sid = "s-shared"}));
        auto &realtime = fx->service->realtime();
        QTRY_COMPARE(messagesOf(realtime).size() + messagesOf(realtime, kSharedFamily).size(), 3);
        QCOMPARE(messagesOf(realtime).size(), 1);
        QVERIFY(messagesOf(realtime).first().contains("dev-pc-minh"));
        QCOMPARE(messagesOf(realtime, kSharedFamily).size(), 2);
        QCOMPARE(QJsonDocument::fromJson(messagesOf(realtime).first().toUtf8()).object().value("op").toString(),
                 QStringLiteral("offer"));
    }

    void outgoingFramesAsText()
    {
        QCOMPARE(OutgoingLiveFrame({.t = "dial", .op = "decline", .deviceId = "dev-phone-lan", .id = "r1"}).toText(),
                 QStringLiteral(R"({"deviceId":"dev-phone-lan","id":"r1","op":"decline","t":"dial"})"));
        OutgoingLiveFrame signal{.op = "signal", .sid = "s1"};
        signal.data.insert("ice", QVariantMap{{"candidate", "c"}, {"sdpMLineIndex", 0}});
        QCOMPARE(signal.toText(), QStringLiteral(R"({"data":{"ice":{"candidate":"c","sdpMLineIndex":0}},"op":"signal","sid":"s1","t":"rc"})"));
        QCOMPARE(OutgoingLiveFrame({.op = "start", .deviceId = "d", .kind = "call", .answer = "r2", .video = false}).toText(),
                 QStringLiteral(R"({"answer":"r2","deviceId":"d","kind":"call","op":"start","t":"rc","video":false})"));
    }

    void liveFrameReopensAStaleOwnSocket()
    {
        auto session = connectedStore(1.0);
        QVERIFY(session);
        QPointer<QWebSocket> stale = session->channel().ownSocket();
        fx->clockOffsetMs = 41'000; // the last frame is now 41 s old
        QCoro::waitFor(sendLiveFrame(session->channel(), session->store(), OutgoingLiveFrame{.op = "end"}));
        QVERIFY(session->channel().ownSocket() && session->channel().ownSocket() != stale);
        QTRY_COMPARE(messagesOf(fx->service->realtime()).size(), 1);
    }

    void liveFrameWithoutConnectionFails()
    {
        share(true);
        auto session = connectedStore();
        QVERIFY(session);
        fx->service->realtime().setRefuseUpgrades(true);
        session->channel().resetOwn();
        session->channel().closeShared(kSharedFamily);
        // The catalogue's text of a missing connection, as the app installs it.
        ServiceTexts texts = serviceTexts();
        const ServiceTexts before = texts;
        texts.failure = [](const ServiceFailure &f) {
            return f.kind == ServiceFailure::Kind::offline ? QStringLiteral("No connection.") : QStringLiteral("other");
        };
        setServiceTexts(texts);
        for (const OutgoingLiveFrame &frame : {OutgoingLiveFrame{.op = "offer"}, OutgoingLiveFrame{.op = "offer", .sid = "s-x"}}) {
            session->store().applyLiveSession(LiveSessionEvent{kSharedFamily, false, QStringLiteral("started"), QStringLiteral("s-x")});
            const auto failure = QCoro::waitFor(serviceFailureOf(sendLiveFrame(session->channel(), session->store(), frame)));
            QVERIFY2(failure, "the frame was sent");
            QCOMPARE(failure->status, 0);
            QCOMPARE(failure->kind, ServiceFailure::Kind::offline);
            QCOMPARE(failure->message, QStringLiteral("No connection."));
        }
        setServiceTexts(before);
        QVERIFY(messagesOf(fx->service->realtime()).isEmpty());
    }

    void readinessWait()
    {
        auto session = connectedStore(1.0);
        QVERIFY(session);
        QVERIFY(QCoro::waitFor(waitSocketReady(session->channel().ownSocket(), std::chrono::milliseconds(100))));
        QVERIFY(!QCoro::waitFor(waitSocketReady(nullptr, std::chrono::milliseconds(100))));
        fx->service->realtime().setRefuseUpgrades(true);
        QWebSocket *refused = QCoro::waitFor(openFamilySocket(*fx->client));
        QElapsedTimer t;
        t.start();
        QVERIFY(!QCoro::waitFor(waitSocketReady(refused, std::chrono::seconds(5))));
        QVERIFY(t.elapsed() < 4000); // the refusal, not the time-out
        delete refused;
    }
};

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
