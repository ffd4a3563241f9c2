// A remote-control session against the family double's live-session player:
// the start frame, the frames it takes and ignores, the picture of a real
// ChildPeer over loopback webrtcbin, input as the child records it,
// reconnects, the restart of the child computer and teardown.
#include "app/live/live_signalling.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "tests/live/live_fixture.h"
#include "tests/support/peer/child_peer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");

// Leaves out "sid" when none is given, since a frame without the key is not the same as one with
// an empty text.
QJsonObject rcFrame(const char *op, const QString &sid = {})
{
    QJsonObject f{{"t", "rc"}, {"op", op}};
    if (!sid.isEmpty())
        f.insert("sid", sid);
    return f;
}

QJsonObject started(const QString &deviceId, const QString &sid)
{
    QJsonObject f = rcFrame("started", sid);
    f.insert("deviceId", deviceId);
    f.insert("ice", QJsonArray{});
    return f;
}

// Text that is not a JSON object becomes an empty object, so a frame that did not arrive fails the
// comparison with an expected one. Comparing parsed objects also makes the order of the keys
// irrelevant.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

} // namespace

// All tests share one family double and its player, so init() empties the recorded frames and the
// counts in a test start from zero. Under StartReply::Silence the player leaves the reply out, and
// the test pushes "started", "ready" or "end" by hand with session ids of its own.
class TestLiveSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
        // Taken before the first session exists. teardownMidNegotiation() uses it as the number of
        // engine objects that must remain after a session is gone.
        baselineObjects = webrtc::MediaEngine::liveObjectCount();
    }

    void cleanup()
    {
        // Every child peer of the test before goes down.
        for (int i = 0; i < fixture.player->sessionCount(); ++i)
            fixture.player->endFromDevice(QStringLiteral("rc-%1").arg(i + 1));
        QTest::qWait(150); // end frames of the test's session reach the double
    }

    void init()
    {
        // This runs after the wait in cleanup(), so late "end" frames of the previous test are
        // recorded before the clearing and are not counted in the next one.
        fixture.service->realtime().clearRecords();
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
        fixture.player->setIce(QJsonArray{});
    }

    void startFrameIsExact()
    {
        // Without a reply the session stays in its starting phase, so the start frame is the one
        // message the double can receive.
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QTRY_COMPARE(fixture.service->realtime().receivedMessages().size(), 1);
        // Exactly these members (the sender writes them in key order).
        QCOMPARE(parse(fixture.service->realtime().receivedMessages().first().text),
                 parse("{\"t\":\"rc\",\"op\":\"start\",\"deviceId\":\"dev-pc-minh\"}"));
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.starting"));
    }

    void framesThatChangeNothing()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 1);
        // Three frames that must not start the session: one for another device, one of the camera
        // kind and one of another type. Neither the phase nor the sid may move.
        QVERIFY(fixture.push(started(kPhone, "other-device")));
        QJsonObject camera = started(kPc, "camera-kind");
        camera.insert("kind", "camera");
        QVERIFY(fixture.push(camera));
        QVERIFY(fixture.push(QJsonObject{{"t", "rcLog"}, {"deviceId", kPc}}));
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.starting"));
        QVERIFY(!remote->sid());
        // The right "started" sets the sid and moves the phase on. From here a second "started"
        // and an error without a sid must both be ignored, so "s-1" stays.
        QVERIFY(fixture.push(started(kPc, "s-1")));
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.waiting"));
        QVERIFY(fixture.push(started(kPc, "s-2")));
        QJsonObject error{{"t", "rc"}, {"op", "error"}, {"deviceId", kPc}, {"code", 403}};
        QVERIFY(fixture.push(error));
        QCOMPARE(remote->sid(), std::optional<QString>(QStringLiteral("s-1")));
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.waiting"));
        remote->dispose();
    }

    void errorCodes_data()
    {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409") << QJsonValue(409) << "offline";
        QTest::newRow("403") << QJsonValue(403) << "forbidden";
        QTest::newRow("400") << QJsonValue(400) << "failed";
        QTest::newRow("410") << QJsonValue(410) << "failed";
        QTest::newRow("500") << QJsonValue(500) << "failed";
        // The code counts only as a number: the text "403" gives "failed", not "forbidden". A null
        // code does the same.
        QTest::newRow("text 403") << QJsonValue("403") << "failed";
        QTest::newRow("no code") << QJsonValue() << "failed";
    }

    void errorCodes()
    {
        QFETCH(QJsonValue, code);
        QFETCH(QString, outcome);
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, code);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QVERIFY(waitForPhase(*remote, RcPhase::failed, 5000));
        QCOMPARE(remote->outcome(), std::optional<QString>(outcome));
        QVERIFY(fixture.parentFrames(QStringLiteral("end")).isEmpty()); // no sid: nothing to end
    }

    void iceConfiguration()
    {
        // A list that is given is used as it is, even when it is empty. The STUN server is filled
        // in only when there is no list at all.
        QVERIFY(peerConfiguration(QVariantList{}).iceServers.isEmpty());
        const auto stun = peerConfiguration(std::nullopt).iceServers;
        QCOMPARE(stun.size(), 1);
        QCOMPARE(stun.first().urls, QStringList{QStringLiteral("stun:stun.l.google.com:19302")});
        // The one STUN setting, shared with calls.
        qputenv("TLM_STUN_HOST", "stun.example.org");
        QCOMPARE(peerConfiguration(std::nullopt).iceServers.first().urls, QStringList{QStringLiteral("stun:stun.example.org:19302")});
        // The environment belongs to the whole process, so the variable is removed again before
        // later tests build their connections.
        qunsetenv("TLM_STUN_HOST");
        const QVariantList turn{QVariantMap{{"urls", "turn:127.0.0.1:3478"}, {"username", "u"}, {"credential", "c"}}};
        QCOMPARE(peerConfiguration(turn).iceServers.first().username, QStringLiteral("u"));
        QCOMPARE(liveDataChannelOptions(0).maxRetransmits, -1); // 0 is "not set"
        QCOMPARE(liveDataChannelOptions().protocol, QStringLiteral("sctp"));
    }

    // Signals made before "ready" wait and leave in production order;
    // without "ready" nothing goes out.
    void signalsWaitForReady()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 1);
        QVERIFY(fixture.push(started(kPc, "s-queue")));
        // A local description means the offer has been made, so from here on there is something
        // that could have been sent too early.
        QTRY_VERIFY(remote->peerConnection() && remote->peerConnection()->localDescription());
        QTest::qWait(300); // candidates gather meanwhile
        QVERIFY(fixture.parentFrames(QStringLiteral("signal")).isEmpty());
        QVERIFY(fixture.push(rcFrame("ready", "s-queue")));
        // Two signals are the offer and at least one candidate, the least that can show their
        // order.
        QTRY_VERIFY(fixture.parentFrames(QStringLiteral("signal")).size() >= 2);
        // The underscore is needed because Qt defines signals as a macro.
        const auto signals_ = fixture.parentFrames(QStringLiteral("signal"));
        const QJsonObject first = signals_.first().value("data").toObject();
        QCOMPARE(first.value("sdp").toObject().value("type").toString(), QStringLiteral("offer"));
        QVERIFY(first.value("sdp").toObject().value("sdp").toString().contains("m=video"));
        for (int i = 1; i < signals_.size(); ++i)
            QVERIFY(signals_.at(i).value("data").toObject().contains("ice"));
        for (const QJsonObject &s : signals_)
            QCOMPARE(s.value("sid").toString(), QStringLiteral("s-queue"));
        remote->dispose();
    }

    // The child's candidates come before its answer: they wait and the
    // connection still comes up.
    void candidatesBeforeAnswer()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 1);
        QVERIFY(fixture.push(started(kPc, "s-cand")));
        QVERIFY(fixture.push(rcFrame("ready", "s-cand")));
        QTRY_VERIFY(!fixture.parentFrames(QStringLiteral("signal")).isEmpty());
        // The player stays silent in this test, so the child side is built here and its messages
        // are passed on by hand, in an order the player would not choose.
        peer::ChildPeer child(fixture.engine);
        child.setSendVideo(true);
        QList<webrtc::IceCandidate> candidates;
        std::optional<webrtc::SessionDescription> answer;
        // Both connections are made before takeOffer(), so nothing the child produces in reply to
        // the offer is missed.
        connect(&child, &peer::ChildPeer::candidateReady, this, [&](const webrtc::IceCandidate &c) { candidates << c; });
        connect(&child, &peer::ChildPeer::answerReady, this, [&](const webrtc::SessionDescription &a) { answer = a; });
        const QJsonObject offer = fixture.parentFrames(QStringLiteral("signal")).first().value("data").toObject().value("sdp").toObject();
        child.takeOffer({QStringLiteral("offer"), offer.value("sdp").toString()});
        QTRY_VERIFY(answer && !candidates.isEmpty());
        QTest::qWait(200);
        for (const auto &c : candidates) {
            // An empty candidate is skipped here, because the end of the candidates is sent once,
            // explicitly, after the loop.
            if (c.candidate.isEmpty())
                continue;
            QJsonObject f = rcFrame("signal", "s-cand");
            // sdpMid and sdpMLineIndex are read without a check, so a candidate with text must
            // carry both.
            f.insert("data", QJsonObject{{"ice", QJsonObject{{"candidate", c.candidate}, {"sdpMid", *c.sdpMid},
                                                             {"sdpMLineIndex", *c.sdpMLineIndex}}}});
            QVERIFY(fixture.push(f));
        }
        // The end of the child's candidates: an empty candidate text.
        QJsonObject end = rcFrame("signal", "s-cand");
        end.insert("data", QJsonObject{{"ice", QJsonObject{{"candidate", ""}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}}}});
        QVERIFY(fixture.push(end));
        QVERIFY(remote->peerConnection());
        // The end mark has been received but not yet passed on, like the candidates before it.
        // After the answer the same call must return true.
        QVERIFY(!remote->peerConnection()->remoteCandidatesEnded()); // held until the answer
        QJsonObject a = rcFrame("signal", "s-cand");
        a.insert("data", QJsonObject{{"sdp", QJsonObject{{"type", "answer"}, {"sdp", answer->sdp}}}});
        QVERIFY(fixture.push(a));
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        QVERIFY(remote->peerConnection()->remoteCandidatesEnded());
        remote->dispose();
    }

    void endToEnd()
    {
        TimingLog log;
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        // The picture size becomes known with the video, which can be later than the connected
        // phase.
        QTRY_VERIFY_WITH_TIMEOUT(remote->videoSize().has_value(), TLM_CONDITION_WAIT_MS);
        QCOMPARE(remote->videoSize()->toSize(), remote->renderer()->videoSize());
        QVERIFY(remote->renderer()->framesRendered() > 0);
        QTRY_VERIFY(TimingLog::events().contains(QStringLiteral("firstFrame")));
        QStringList events = TimingLog::events();
        // "p2p" and the first picture race; the rest is in order.
        QCOMPARE(events.mid(0, 4), (QStringList{"start", "started", "ready", "answer"}));
        QVERIFY(events.contains(QStringLiteral("p2p")));
        remote->dispose();
    }

    void input()
    {
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        // Both channels must be open before the first input, because the frames below are counted
        // and a missing one would shift the indexes.
        QTRY_VERIFY(remote->channel("input") && remote->channel("input")->state() == webrtc::DataChannelState::Open);
        QTRY_VERIFY(remote->channel("move") && remote->channel("move")->state() == webrtc::DataChannelState::Open);
        peer::ChildPeer *child = fixture.player->lastChild();
        QVERIFY(child);
        remote->sendRemoteInput(PointerMove{0.5, 1.0 / 3});
        remote->sendRemoteInput(PointerButton{0, true, 0.25, 0.75, {"shift", "ctrl"}});
        remote->sendRemoteInput(PointerButton{0, false, 0.25, 0.75, {}});
        remote->sendRemoteInput(WheelInput{0, 15});
        remote->sendRemoteInput(WheelInput{0, 12});
        QTRY_COMPARE(child->texts("input").size(), 3);
        // Moves travel on their own channel, so they do not count among the "input" texts.
        // Coordinates are cut to four decimals: 1.0 / 3 arrives as 0.3333.
        QCOMPARE(parse(child->texts("move").value(0)), parse("{\"t\":\"m\",\"x\":0.5,\"y\":0.3333}"));
        // The modifiers were given as shift, ctrl and arrive as ctrl, shift, so the order on the
        // wire does not follow the caller's. An empty set leaves "mods" out, as the next check
        // shows.
        QCOMPARE(parse(child->texts("input").at(0)),
                 parse("{\"t\":\"b\",\"b\":0,\"down\":true,\"x\":0.25,\"y\":0.75,\"mods\":[\"ctrl\",\"shift\"]}"));
        QVERIFY(!parse(child->texts("input").at(1)).contains("mods"));
        // Two wheel turns in quick succession arrive as one frame: 15 and 12 make 27, and the
        // frame carries 20. With the button going down and up, that makes the three texts awaited
        // above.
        QCOMPARE(parse(child->texts("input").at(2)), parse("{\"t\":\"w\",\"dx\":0,\"dy\":20}"));
        // +3 then -3 within 40 ms: nothing.
        remote->sendRemoteInput(WheelInput{0, 3});
        remote->sendRemoteInput(WheelInput{0, -3});
        // The wait is well past the 40 ms, so a frame held back for that time would have shown up
        // by now.
        QTest::qWait(150);
        QCOMPARE(child->texts("input").size(), 3);

        // The paste key: the clipboard first, then "v"; what was made meanwhile after it.
        QGuiApplication::clipboard()->setText(QStringLiteral("from the parent"));
        remote->pressPasteKey({"ctrl"});
        // Sent right after the paste key without waiting. It must still come out behind the "v",
        // or the child would type before it pastes.
        remote->sendRemoteInput(KeyInput{"a", {}});
        QTRY_COMPARE(child->texts("input").size(), 5);
        QCOMPARE(parse(child->texts("ctl").value(0)), parse("{\"t\":\"clip\",\"text\":\"from the parent\"}"));
        QCOMPARE(parse(child->texts("input").at(3)), parse("{\"t\":\"k\",\"k\":\"v\",\"mods\":[\"ctrl\"]}"));
        QCOMPARE(parse(child->texts("input").at(4)), parse("{\"t\":\"k\",\"k\":\"a\"}"));
        // The same clipboard text again goes once only.
        remote->pressPasteKey({"ctrl"});
        QTRY_COMPARE(child->texts("input").size(), 6);
        // The "v" was sent again, the sixth input text, but the clipboard text was not repeated on
        // "ctl".
        QCOMPARE(child->texts("ctl").size(), 1);

        // 10,000 moves in one burst: the queue stays bounded, what arrives is in order.
        quint64 highest = 0;
        // i / 10000.0 has at most four decimals, so rounding leaves neighbouring positions
        // distinct and the strict comparison below can hold.
        for (int i = 0; i < 10000; ++i) {
            remote->sendRemoteInput(PointerMove{i / 10000.0, 0.5});
            highest = qMax(highest, remote->channel("move")->bufferedAmount());
        }
        // The amount is read after each send. The 64 extra bytes leave room for a message let in
        // while the queue was just under its limit.
        QVERIFY2(highest <= quint64(RemoteControlSession::kMoveQueueLimit) + 64, QByteArray::number(highest));
        QTest::qWait(500);
        const QStringList moves = child->texts("move");
        double last = -1;
        // mid(1) leaves out the move to 0.5 from the start of the test, which would break the
        // rising order because the burst begins at 0. Gaps are accepted, since moves may be
        // dropped; a step back or a repeat is not.
        for (const QString &m : moves.mid(1)) {
            const double x = parse(m).value("x").toDouble();
            QVERIFY(x > last);
            last = x;
        }
        remote->dispose();
    }

    // A device "end" before the first connection reconnects once, then ends.
    void deviceEndReconnectsOnce()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 1);
        QVERIFY(fixture.push(started(kPc, "e-1")));
        QJsonObject end = rcFrame("end", "e-1");
        end.insert("reason", "device");
        QVERIFY(fixture.push(end));
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 2);
        QCOMPARE(remote->reconnectAttempts(), 1);
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.waiting"));
        QVERIFY(fixture.push(started(kPc, "e-2")));
        // insert() replaces the old sid, so the same frame now ends the second session.
        end.insert("sid", "e-2");
        QVERIFY(fixture.push(end));
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.ended"));
        QCOMPARE(remote->outcome(), std::optional<QString>(QStringLiteral("device")));
        // Gives a wrong third start time to arrive before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 2);
    }

    void relayNeverReconnects()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        auto remote = fixture.makeRemote(kPhone);
        remote->start();
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), 1);
        QVERIFY(fixture.push(started(kPhone, "r-1")));
        // For this device a "started" builds no peer connection, and the "end" below finishes the
        // session at once instead of starting another.
        QVERIFY(!remote->peerConnection());
        QJsonObject end = rcFrame("end", "r-1");
        end.insert("reason", "device");
        QVERIFY(fixture.push(end));
        QCOMPARE(::toString(remote->phase()), QStringLiteral("RcPhase.ended"));
        QCOMPARE(remote->outcome(), std::optional<QString>(QStringLiteral("device")));
    }

    // The child peer going away: reconnects up to three times, then "failed".
    void lostPeerReconnects()
    {
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(waitForPhase(*remote, RcPhase::connected));
            fixture.player->lastChild()->close();
            // The phase still reads connected just after the child closes, so waiting for that
            // phase alone could succeed on the old connection. The counter shows that the loss was
            // noticed. A failed phase ends the wait early, and the next waitForPhase() reports it.
            QTRY_VERIFY_WITH_TIMEOUT(remote->reconnectAttempts() == attempt + 1 || remote->phase() == RcPhase::failed, TLM_CONDITION_WAIT_MS);
        }
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        fixture.player->lastChild()->close();
        QVERIFY(waitForPhase(*remote, RcPhase::failed));
        QCOMPARE(remote->outcome(), std::optional<QString>(QStringLiteral("failed")));
        // Coming back to connected does not reset the counter: the three reconnects add up over
        // the whole session, and the fourth loss ends it.
        QCOMPARE(remote->reconnectAttempts(), 3);
    }

    // Restart: one command, 409s keep it waiting, back to connected.
    void restartComesBack()
    {
        fixture.player->setBootStarts(2);
        auto remote = fixture.makeRemote(kPc, 0.05);
        remote->start();
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        // Requests made while connecting are dropped, so the count at the end covers what the
        // restart sent.
        fixture.service->clearRequests();
        const int startsBefore = fixture.parentFrames(QStringLiteral("start")).size();
        remote->restartChildComputer();
        QVERIFY(remote->waitingForRestart());
        // Two starts are refused while the computer boots and the third is accepted, which makes
        // three more than before.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.parentFrames(QStringLiteral("start")).size() >= startsBefore + 3, TLM_CONDITION_WAIT_MS);
        QVERIFY(waitForPhase(*remote, RcPhase::connected, 20000));
        QVERIFY(!remote->waitingForRestart());
        int commands = 0;
        // Each request adds 1 when both path and type match and 0 otherwise.
        for (const FamilyRequest &r : fixture.service->requests())
            commands += r.path == QLatin1String("/v1/devices/dev-pc-minh/command") && r.json().toObject().value("type") == QLatin1String("restart");
        QCOMPARE(commands, 1);
        remote->dispose();
    }

    void restartNeverBack()
    {
        fixture.player->setBootStarts(-1);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        // Set after the connection is up, so connecting still runs at normal speed and just the
        // wait for the restart is shortened.
        remote->timings().scale = 0.01; // 360 s are 3.6 s from here
        QElapsedTimer clock;
        clock.start();
        remote->restartChildComputer();
        QVERIFY(waitForPhase(*remote, RcPhase::failed, 15000));
        QVERIFY(clock.elapsed() >= 3600);
        QCOMPARE(remote->outcome(), std::optional<QString>(QStringLiteral("timeout")));
        // The player is shared, so the setting that keeps the computer from coming back must not
        // reach the next tests.
        fixture.player->setBootStarts(3);
    }

    // A repeated "ready" replaces the connection and closes the old one.
    void repeatedReadyClosesTheOldConnection()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::ReadyTwice);
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QTRY_VERIFY(remote->peerConnection());
        // A QPointer turns null when its object is deleted, which is how the deletion of the old
        // connection is seen below. A plain pointer would dangle and could even match a new object
        // at the same address.
        QPointer<webrtc::PeerConnection> first = remote->peerConnection();
        QTRY_VERIFY_WITH_TIMEOUT(remote->peerConnection() != first.data(), TLM_CONDITION_WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), TLM_CONDITION_WAIT_MS); // closed at once, deleted a while later
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        remote->dispose();
    }

    // Closing while negotiating: one "end", no listener called, no GStreamer object left.
    void teardownMidNegotiation()
    {
        // Objects of earlier sessions may still be on their way out. Starting above the baseline
        // would make the final comparison meaningless.
        QTRY_COMPARE_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount(), baselineObjects, TLM_CONDITION_WAIT_MS);
        auto remote = fixture.makeRemote(kPc);
        int notified = 0;
        connect(remote.get(), &RemoteControlSession::changed, this, [&] { ++notified; });
        remote->start();
        QTRY_VERIFY(remote->sid().has_value());
        QTRY_VERIFY(remote->peerConnection());
        // Earlier phase changes do notify, so the count is taken right before dispose() and must
        // stand still from there on.
        const int before = notified;
        remote->dispose();
        QCOMPARE(notified, before);
        // Destroying the session after dispose() must not send a second "end". The wait further
        // down gives one time to arrive.
        remote.reset();
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("end")).size(), 1);
        QTest::qWait(200);
        QCOMPARE(fixture.parentFrames(QStringLiteral("end")).size(), 1);
        QCOMPARE(notified, before);
        // Polled, because the engine's objects are released some time after the session itself is
        // gone.
        QTRY_COMPARE_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount(), baselineObjects, TLM_CONDITION_WAIT_MS);
    }

private:
    LiveFixture fixture;
    int baselineObjects = 0;
};

QTEST_MAIN(TestLiveSession)
#include "tst_session.moc"
