// One-to-one calls on the real media layer: the app as it starts, its call
// screen opened from the status card or an answered ring, the double's
// live-session player and a ChildPeer playing the child's device.
#include "app/calls/call_screen.h"
#include "app/calls/call_session.h"
#include "app/calls/call_texts.h"
#include "app/calls/call_timings.h"
#include "app/kit/navigator.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/video_view.h"
#include "tests/calls/calls_fixture.h"
#include "tests/support/calls/browser_call_child.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace webrtc;

namespace {
// The id matches the device that the fixture's store already holds: openScreen() looks it up
// there, and the start frames are checked against it.
const QString kPc = QStringLiteral("dev-pc-minh");
const QString kRingback = QStringLiteral("sounds/ringback.wav");

// Takes the largest framesDecoded among the inbound video entries of one statistics report. The
// result is -1 both for a null connection and for a report without such an entry, which keeps "no
// statistics yet" apart from a true count of 0.
qint64 framesDecoded(PeerConnection *pc)
{
    if (!pc)
        return -1;
    const StatsReport report = tlmtest::runTask(pc->getStats());
    qint64 frames = -1;
    for (const QVariantMap &entry : report) {
        if (entry.value("type") == QLatin1String("inbound-rtp") && entry.value("kind") == QLatin1String("video"))
            frames = std::max(frames, entry.value("framesDecoded").toLongLong());
    }
    return frames;
}
} // namespace

// The tests share one fixture for the whole run. init() puts the timings, engine, player switches
// and sounds back to known values before each test or data row, and cleanup() closes what a test
// left open, so a test may change these without restoring them. A test that uses a further switch
// needs a reset for it in init() too.
class TestCall : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CallsFixture> f;
    // Count of live media objects once the fixture stands and before the first child exists.
    // Release checks compare with this number and not with zero, since whatever the fixture itself
    // holds stays alive for the whole run.
    int baseline = 0;

    // Asked from the navigator at each use and not kept, because tests close the screen while they
    // run. Null means that the top screen is not a call, which the tests take as "closed".
    CallScreen *screen() const { return qobject_cast<CallScreen *>(f->root->navigator()->top()); }
    CallSession *call() const { return screen() ? screen()->session() : nullptr; }
    // The placeholder avoids a null dereference once the screen has gone, and a failed comparison
    // then prints "<closed>" beside the phase that was expected.
    QLatin1StringView phase() const { return call() ? enumName(call()->state().phase) : QLatin1StringView("<closed>"); }
    QString shownText(const QString &name) const
    {
        auto *label = f->find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<hidden>");
    }
    // An outgoing call from the status card's "Call", of the chosen kind.
    void callFromCard(const QString &kind)
    {
        // Each button is waited for and then looked up again for the click, so no widget pointer
        // is held while events run and the card or sheet may be rebuilt.
        QTRY_VERIFY(f->find<QAbstractButton>("statusCard.call"));
        f->find<QAbstractButton>("statusCard.call")->click();
        QTRY_VERIFY(f->find<QAbstractButton>("callChoice:" + kind));
        f->find<QAbstractButton>("callChoice:" + kind)->click();
        QTRY_VERIFY(screen());
    }
    // Goes straight to the call screen without the status card. A ringId together with answering
    // makes it the answer to a ring; without them it is an outgoing call. A failed check here
    // leaves this helper by default, not the test that called it.
    void openScreen(bool video, bool answering, std::optional<QString> ringId = std::nullopt)
    {
        const ChildDevice *device = f->store->state().device(kPc);
        QVERIFY(device);
        f->root->navigator()->push(new CallScreen(*f->session, f->engine(), *device, video, answering, ringId));
        QVERIFY(screen());
    }
    void waitConnected()
    {
        // call() is tested first because the condition is polled, and the screen may have closed
        // between two polls.
        QTRY_VERIFY_WITH_TIMEOUT(call() && call()->state().phase == CallPhase::connected, TLM_CONDITION_WAIT_MS);
    }
    // The screen closed, the layer released everything and the child saw the close.
    void closeAndCheckReleased()
    {
        // The steps depend on their order. The screen has to be gone before the child can report
        // the close, sawClose() has to be read while the child still exists, and the child has to
        // be destroyed before counting, since the baseline was taken without one. On failure the
        // message shows how many objects are left.
        if (screen())
            screen()->close();
        QTRY_VERIFY(!screen());
        QTRY_VERIFY_WITH_TIMEOUT(f->child->sawClose(), TLM_CONDITION_WAIT_MS);
        f->child.reset();
        QVERIFY2(waitForLiveObjects(baseline), qPrintable(QString::number(MediaEngine::liveObjectCount())));
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<CallsFixture>();
        QVERIFY(f->isValid());
        // Must stay ahead of the first newChild(), which init() calls; a child counted into the
        // baseline would hide that many leaked objects later.
        baseline = MediaEngine::liveObjectCount();
    }

    void init()
    {
        // callTimings() hands out shared state by reference, so a value such as the 1500 ms set by
        // noAnswer() would otherwise carry over into the tests after it.
        callTimings() = CallTimings();
        f->useEngine(peer::testEngineOptions(2000));
        f->player->setReady(CallSessionPlayer::Ready::atOnce);
        f->player->setError(std::nullopt);
        f->player->setStartedDelayMs(0);
        f->newChild();
        // Comes last, so that started() counts from zero for the coming test; answeredRing()
        // relies on this to show that no ringback began.
        CallsFixture::resetSounds();
    }

    void cleanup()
    {
        // Runs after failed tests too, where the screen may still be open and the child alive. The
        // result of the wait below is not checked: here it only lets objects drain before the next
        // test, while closeAndCheckReleased() is what judges leaks.
        if (screen())
            screen()->close();
        QTRY_VERIFY(!screen());
        f->child.reset();
        waitForLiveObjects(baseline);
    }

    void cleanupTestCase() { f.reset(); }

    void outgoingVideoCall()
    {
        // This value is used twice: as the limit for an unanswered call, and further down as the
        // length of a wait that outlasts the timer once the call is connected.
        callTimings().noAnswerMs = 4000;
        // A late "ready" holds the call in its ringing state long enough to check the status text,
        // the start frame and the ringback. The longer delay applies when screenshots are taken,
        // which need time of their own.
        f->player->setReady(CallSessionPlayer::Ready::late, DevicesFixture::shooting() ? 2000 : 700);
        callFromCard(QStringLiteral("video"));
        QCOMPARE(shownText("call.status"), QStringLiteral("Ringing Minh's device…"));
        f->shoot(QStringLiteral("call-calling"));
        QTRY_COMPARE(f->player->starts().size(), 1);
        const QJsonObject start = f->player->starts().first();
        // The missing "answer" field is what tells an outgoing start from the answer to a ring,
        // where the field carries the ring's id.
        QVERIFY(!start.contains("answer"));
        QCOMPARE(start.value("video"), QJsonValue(true));
        QCOMPARE(start.value("deviceId").toString(), kPc);
        QTRY_VERIFY(CallsFixture::playing().contains(kRingback));

        // Nothing is signalled before "ready"; then the held offer leads.
        QTRY_VERIFY(call()->state().sid);
        // The ready peer is the turning point: from here the ringback must be silent, the text
        // changes from ringing to connecting, and signalling may begin.
        QTRY_VERIFY(call()->state().peerReady);
        QCOMPARE(f->player->signalsBeforeReady(), 0);
        QVERIFY(!CallsFixture::playing().contains(kRingback));
        QCOMPARE(shownText("call.status"), QStringLiteral("Connecting…"));
        QTRY_VERIFY(!f->player->signals_().isEmpty());
        const QList<QJsonObject> held = f->player->signals_();
        // Only signals whose data holds "sdp" count as offers; the others are passed over. Exactly
        // one means that the offer held back until "ready" was neither lost nor sent twice.
        int offers = 0;
        for (const QJsonObject &s : held)
            offers += s.value("data").toObject().contains("sdp");
        QCOMPARE(offers, 1);
        // In SDP a media section starts with its m= line, so the leading newline pins the match to
        // the start of a line. audioCall() checks the same text for absence.
        QVERIFY(f->child->lastOffer().contains("\nm=video "));

        waitConnected();
        QTRY_VERIFY_WITH_TIMEOUT(call()->state().remoteVideoShown, TLM_CONDITION_WAIT_MS);
        QTRY_VERIFY(f->find<VideoView>("call.remoteVideo"));
        // Avatar and remote picture exclude each other: the avatar stands in whenever the child's
        // video is not shown.
        QVERIFY(!f->find<QWidget>("call.avatar"));
        QVERIFY(f->find<VideoView>("call.localVideo"));
        f->shoot(QStringLiteral("call-video-with-preview"));
        // One reading proves little, so the count is taken once and must then grow, which shows
        // that the picture is still moving and not frozen on its first frame.
        const qint64 decoded = framesDecoded(call()->peerConnection());
        QTRY_VERIFY_WITH_TIMEOUT(framesDecoded(call()->peerConnection()) > decoded, TLM_CONDITION_WAIT_MS);

        // Flags on open, then after each switch.
        QTRY_COMPARE(f->child->flagsReceived().value(0), QStringLiteral("{\"mic\":true,\"video\":true}"));
        QTRY_COMPARE(f->find<QAbstractButton>("call.mic")->size(), QSize(60, 60));
        // One camera on this machine: nothing to flip to, so no Flip.
        QVERIFY(f->find<QAbstractButton>("call.camera"));
        QVERIFY(!f->find<QWidget>("call.flip"));
        f->find<QAbstractButton>("call.mic")->click();
        // QList::value() gives an empty string for an index that has not arrived, so polling is
        // harmless before the message comes. The indexes also fix the order: 0 is the state on
        // open, 1 follows the mute and 2 the camera switch, where mic stays false because each
        // message carries both flags.
        QTRY_COMPARE(f->child->flagsReceived().value(1), QStringLiteral("{\"mic\":false,\"video\":true}"));
        // The label names what the next press does, so a muted microphone reads "Unmute".
        QCOMPARE(f->find<QLabel>("call.mic.label")->text(), QStringLiteral("Unmute"));
        f->find<QAbstractButton>("call.camera")->click();
        QTRY_COMPARE(f->child->flagsReceived().value(2), QStringLiteral("{\"mic\":false,\"video\":false}"));
        QVERIFY(!f->find<VideoView>("call.localVideo"));

        // The child's camera goes off: the avatar and the notice come back.
        VideoView *view = screen()->findChild<VideoView *>("call.remoteVideo");
        // findChild() also returns hidden widgets, so the pointers taken here can be compared once
        // the picture is back.
        auto *renderer = screen()->findChild<VideoRenderer *>("call.remoteRenderer");
        const quint64 frames = renderer->framesRendered();
        // The first flag is the child's camera and is the only one that differs between the two
        // sendFlags() calls in this test.
        f->child->sendFlags(false, true);
        QTRY_VERIFY(f->find<QWidget>("call.avatar"));
        // The prefix stops before the last digit because the clock is running: it matches 00:00 to
        // 00:09.
        QTRY_VERIFY(shownText("call.status").startsWith(QStringLiteral("Minh turned the camera off · 00:0")));
        // The ring timer passed: a connected call is untouched.
        QTest::qWait(callTimings().noAnswerMs);
        QCOMPARE(phase(), enumName(CallPhase::connected));
        f->child->sendFlags(true, true);
        QTRY_VERIFY(f->find<VideoView>("call.remoteVideo"));
        // Ticks and changes kept the same view; frames kept coming.
        QCOMPARE(screen()->findChild<VideoView *>("call.remoteVideo"), view);
        // The renderer's total must have passed the number noted before the camera went off, so
        // the kept view is fed again and not merely shown.
        QVERIFY(renderer->framesRendered() > frames);

        // Copied before hanging up, so that the end frame is compared with the id the live call
        // had.
        const QString sid = *call()->state().sid;
        f->find<QAbstractButton>("call.end")->click();
        // Checked without waiting: the click itself must end the call on screen. The end frame
        // reaches the service later, which is why that check polls.
        QCOMPARE(phase(), enumName(CallPhase::ended));
        QCOMPARE(shownText("call.status"), QStringLiteral("Call ended."));
        QVERIFY(f->find<QPushButton>("call.again"));
        f->shoot(QStringLiteral("call-ended"));
        QTRY_COMPARE(f->player->ends().size(), 1);
        QCOMPARE(f->player->ends().first().value("sid").toString(), sid);
        QTRY_VERIFY_WITH_TIMEOUT(f->child->sawClose(), TLM_CONDITION_WAIT_MS);
        // An ended call keeps its screen open to offer "Call again", so the screen still has to be
        // closed here before objects are counted.
        closeAndCheckReleased();
    }

    void audioCall()
    {
        callFromCard(QStringLiteral("audio"));
        QTRY_COMPARE(f->player->starts().size(), 1);
        QCOMPARE(f->player->starts().first().value("video"), QJsonValue(false));
        waitConnected();
        // An audio call has no video section at all. This differs from a video call without a
        // camera, where noCamera() expects the section to be there as receive-only.
        QVERIFY(!f->child->lastOffer().contains("\nm=video "));
        QTRY_COMPARE(f->child->flagsReceived().value(0), QStringLiteral("{\"mic\":true,\"video\":false}"));
        QVERIFY(!f->find<QWidget>("call.camera"));
        QVERIFY(!f->find<QWidget>("call.flip"));
        QVERIFY(f->find<QWidget>("call.avatar"));
        // With no picture to report on, the status is the bare running time; the open last digit
        // again allows for ticks.
        QTRY_VERIFY(shownText("call.status").startsWith(QStringLiteral("00:0")));
        QVERIFY(!screen()->speakerOn());
        closeAndCheckReleased();
    }

    // An answered ring skips the ringing stage: it opens on "Connecting…", sends the ring's id as
    // "answer" and plays no ringback. Closing the live screen must still send one end.
    void answeredRing()
    {
        openScreen(true, true, QStringLiteral("ring-7"));
        QCOMPARE(shownText("call.status"), QStringLiteral("Connecting…"));
        QVERIFY(!f->find<QLabel>("call.note"));
        QTRY_COMPARE(f->player->starts().size(), 1);
        QCOMPARE(f->player->starts().first().value("answer").toString(), QStringLiteral("ring-7"));
        waitConnected();
        // Asks for starts and not for what is playing now, so a ringback that began and stopped
        // again would be caught too.
        QCOMPARE(CallsFixture::started(kRingback), 0);
        closeAndCheckReleased();
        QTRY_COMPARE(f->player->ends().size(), 1);
    }

    void answeredRingStartsBeforeMedia()
    {
        // The media never open: the start frame went out all the same, and
        // the call ends on the service once it is known.
        MediaEngineOptions options = peer::testEngineOptions(2000);
        // With the same switch an outgoing call sends no start at all, see noMicrophone(). An
        // answered ring must send its start without waiting for the media, and so also needs an
        // end once the session id is known.
        options.testNoMicrophone = true;
        f->useEngine(options);
        openScreen(true, true, QStringLiteral("ring-8"));
        QTRY_COMPARE(phase(), enumName(CallPhase::failed));
        QCOMPARE(call()->state().endReason, QStringLiteral("noMedia"));
        QTRY_COMPARE(f->player->starts().size(), 1);
        QCOMPARE(f->player->starts().first().value("answer").toString(), QStringLiteral("ring-8"));
        QTRY_COMPARE(f->player->ends().size(), 1);
        QCOMPARE(f->player->ends().first().value("sid").toString(), f->player->sid());
    }

    // Both rows must run into the same time limit: a child that never reports ready, and one that
    // is ready but leaves the offer unanswered. The second shows that "ready" alone does not stop
    // the timer.
    void noAnswer_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::newRow("never ready") << false;
        QTest::newRow("ready, never connected") << true;
    }
    void noAnswer()
    {
        QFETCH(bool, ready);
        callTimings().noAnswerMs = 1500;
        f->player->setReady(ready ? CallSessionPlayer::Ready::atOnce : CallSessionPlayer::Ready::never);
        // Set before the screen opens, since with "ready" at once the offer may go out very soon.
        f->child->peer()->setBehaviour(peer::Behaviour::NeverAnswer);
        openScreen(true, false);
        QTRY_COMPARE(phase(), enumName(CallPhase::ringing));
        QTRY_COMPARE_WITH_TIMEOUT(phase(), enumName(CallPhase::failed), TLM_CONDITION_WAIT_MS);
        QCOMPARE(call()->state().endReason, QStringLiteral("noAnswer"));
        QCOMPARE(shownText("call.status"), QStringLiteral("Minh didn't answer."));
        QVERIFY(!CallsFixture::playing().contains(kRingback));
        QTRY_COMPARE(f->player->ends().size(), 1);
    }

    void errorCodes_data()
    {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        const QString forbidden = QStringLiteral("You have view-only access and can't call.");
        const QString unsupported =
            QStringLiteral("Your child's device can't take in-app calls yet. Update the child app on that device.");
        const QString missed = QStringLiteral("Minh stopped calling. Tap Call again to call back.");
        const QString failed = QStringLiteral("Couldn't call. Check your connection and try again.");
        QTest::newRow("806") << QJsonValue(806) << "forbidden" << forbidden;
        QTest::newRow("403") << QJsonValue(403) << "forbidden" << forbidden;
        QTest::newRow("800") << QJsonValue(800) << "unsupported" << unsupported;
        QTest::newRow("400") << QJsonValue(400) << "unsupported" << unsupported;
        QTest::newRow("820") << QJsonValue(820) << "missed" << missed;
        QTest::newRow("410") << QJsonValue(410) << "missed" << missed;
        QTest::newRow("500") << QJsonValue(500) << "failed" << failed;
        // Only numeric codes are matched: the number 403 gives "forbidden", while the text "403"
        // falls through to the general failure.
        QTest::newRow("text") << QJsonValue("403") << "failed" << failed;
        // A null JSON value is still an error being set, unlike the std::nullopt that init() uses
        // to switch errors off, so this row must fail with the general reason.
        QTest::newRow("none") << QJsonValue() << "failed" << failed;
    }
    void errorCodes()
    {
        QFETCH(QJsonValue, code);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        f->player->setError(code);
        openScreen(false, false);
        QTRY_COMPARE(phase(), enumName(CallPhase::failed));
        QCOMPARE(call()->state().endReason, reason);
        QCOMPARE(shownText("call.status"), text);
        QVERIFY(f->find<QPushButton>("call.again"));
        // A failed call swaps its controls for "Call again"; the two are not offered together.
        QVERIFY(!f->find<QWidget>("call.controls"));
    }

    void errorIgnoredOnceStarted()
    {
        openScreen(false, false);
        QTRY_VERIFY(call()->state().sid);
        // Code 403 would end the call as "forbidden" before it started, as errorCodes() shows. It
        // is sent only after the session id has arrived, and from then on such a frame must
        // neither stop the connection nor leave an end reason.
        f->service->realtime().push({{"t", "rc"}, {"op", "error"}, {"deviceId", kPc}, {"kind", "call"}, {"code", 403}});
        waitConnected();
        QVERIFY(!call()->state().endReason);
        closeAndCheckReleased();
    }

    void childEnds_data()
    {
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<QString>("endReason");
        QTest::addColumn<QString>("text");
        QTest::newRow("parent") << std::optional<QString>("parent") << "parent" << "Call ended.";
        // The reason "parent" alone maps to a plain ended call. A different reason, here "busy",
        // and a missing one both become "declined" with the same text.
        QTest::newRow("other") << std::optional<QString>("busy") << "declined" << "Minh ended or declined the call.";
        QTest::newRow("none") << std::optional<QString>() << "declined" << "Minh ended or declined the call.";
    }
    void childEnds()
    {
        QFETCH(std::optional<QString>, reason);
        QFETCH(QString, endReason);
        QFETCH(QString, text);
        openScreen(true, false);
        waitConnected();
        f->player->endFromChild(reason);
        QTRY_COMPARE(phase(), enumName(CallPhase::ended));
        QCOMPARE(call()->state().endReason, endReason);
        QCOMPARE(shownText("call.status"), text);
        // The child has already ended the session, so no end may go back. The pause gives a stray
        // frame time to arrive; an immediate check would pass without proving it.
        QTest::qWait(200);
        QVERIFY(f->player->ends().isEmpty());
        closeAndCheckReleased();
    }

    void hangUpBeforeStarted_data()
    {
        QTest::addColumn<bool>("answering");
        QTest::newRow("answered ring sends end") << true;
        QTest::newRow("outgoing sends nothing") << false;
    }
    void hangUpBeforeStarted()
    {
        QFETCH(bool, answering);
        // Holds back the service's reply so that the screen can be left while the session id is
        // still unknown.
        f->player->setStartedDelayMs(800);
        openScreen(false, answering, answering ? std::optional<QString>("ring-9") : std::nullopt);
        QTRY_COMPARE(f->player->starts().size(), 1);
        QVERIFY(!call()->state().sid);
        screen()->goBack();
        QTRY_VERIFY(!screen());
        // Outlasts the 800 ms delay by 700 ms, so the reply has come in after the screen was gone.
        // For an answered ring that late id must still produce one end with the right sid; for an
        // outgoing call nothing may be sent.
        QTest::qWait(1500);
        QCOMPARE(f->player->ends().size(), answering ? 1 : 0);
        if (answering)
            QCOMPARE(f->player->ends().first().value("sid").toString(), f->player->sid());
    }

    void leavingLiveScreenSendsOneEnd()
    {
        openScreen(true, false);
        waitConnected();
        QTest::keyClick(screen(), Qt::Key_Escape);
        QTRY_VERIFY(!screen());
        QTRY_COMPARE(f->player->ends().size(), 1);
        // Leaving the screen and tearing down the call could each send an end; the pause would let
        // a second one show up.
        QTest::qWait(300);
        QCOMPARE(f->player->ends().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(f->child->sawClose(), TLM_CONDITION_WAIT_MS);
        f->child.reset();
        QVERIFY(waitForLiveObjects(baseline));
    }

    void noCamera()
    {
        MediaEngineOptions options = peer::testEngineOptions(2000);
        options.testNoCamera = true;
        f->useEngine(options);
        openScreen(true, false);
        waitConnected();
        // A missing camera does not fail a video call: it goes on with the own picture off and a
        // banner, and the child's video is still received.
        QVERIFY(call()->state().noCamera);
        QVERIFY(!call()->state().camOn);
        QVERIFY(f->find<QLabel>("call.banner"));
        QVERIFY(!f->find<QWidget>("call.camera"));
        QVERIFY(!f->find<VideoView>("call.localVideo"));
        // The offer still asks for the child's picture, receive-only.
        const QString offer = f->child->lastOffer();
        // Cut from the video line onwards, so that an a=recvonly in an earlier section cannot
        // satisfy the check.
        const QString video = offer.mid(offer.indexOf("\nm=video "));
        QVERIFY(video.contains("a=recvonly"));
        QTRY_VERIFY_WITH_TIMEOUT(call()->state().remoteVideoShown, TLM_CONDITION_WAIT_MS);
        f->shoot(QStringLiteral("call-no-camera"));
        QTRY_COMPARE(f->child->flagsReceived().value(0), QStringLiteral("{\"mic\":true,\"video\":false}"));
        closeAndCheckReleased();
    }

    void noMicrophone()
    {
        MediaEngineOptions options = peer::testEngineOptions(2000);
        options.testNoMicrophone = true;
        f->useEngine(options);
        openScreen(true, false);
        QTRY_COMPARE(phase(), enumName(CallPhase::failed));
        QCOMPARE(call()->state().endReason, QStringLiteral("noMedia"));
        QCOMPARE(shownText("call.status"),
                 QStringLiteral("Can't open the camera / microphone on this device. Allow camera and microphone access and try again."));
        // An outgoing call opens its media before it sends the start frame, so a failure here
        // leaves no session on the service and nothing to end.
        QVERIFY(f->player->starts().isEmpty());
    }

    void mediaAfterTeardownReleased()
    {
        openScreen(true, false);
        // Closes in the same breath as the push, before events have run. Media that finish opening
        // after this must still be released, and no start may follow.
        screen()->close();
        QTRY_VERIFY(!screen());
        f->child.reset();
        QVERIFY2(waitForLiveObjects(baseline), qPrintable(QStringLiteral("%1 > %2").arg(MediaEngine::liveObjectCount()).arg(baseline)));
        QVERIFY(f->player->starts().isEmpty());
    }

    void childGoneEndsNetwork()
    {
        openScreen(true, false);
        waitConnected();
        QElapsedTimer clock;
        clock.start();
        // The child drops its connection without ending the call through the service, so the loss
        // has to be noticed on the media connection itself.
        f->child->close();
        QTRY_COMPARE_WITH_TIMEOUT(phase(), enumName(CallPhase::failed), TLM_CONDITION_WAIT_MS);
        QCOMPARE(call()->state().endReason, QStringLiteral("network"));
        // The time limit is checked on its own because the general wait above has a limit that is
        // set elsewhere.
        QVERIFY(clock.elapsed() < 12000);
        QCOMPARE(shownText("call.status"), QStringLiteral("The connection between the devices was lost."));
        closeAndCheckReleased();
    }

    void hangUpWithSocketDown()
    {
        openScreen(false, false);
        waitConnected();
        // Upgrades are refused before the sockets are dropped; the other way round the app could
        // reconnect in between and the hang-up would not be tested offline.
        f->service->realtime().setRefuseUpgrades(true);
        f->service->realtime().dropAll();
        f->find<QAbstractButton>("call.end")->click();
        QCOMPARE(phase(), enumName(CallPhase::ended));
        QCOMPARE(shownText("call.status"), QStringLiteral("Call ended."));
        f->service->realtime().setRefuseUpgrades(false);
        closeAndCheckReleased();
        // Waits for the app to reconnect, as later tests share this service and need a working
        // socket.
        QTRY_VERIFY_WITH_TIMEOUT(f->service->realtime().connectedCount() > 0, 20000);
    }

    void callAgainAfterAnsweredRing()
    {
        f->player->setError(QJsonValue(410));
        openScreen(true, true, QStringLiteral("ring-3"));
        QTRY_COMPARE(call()->state().endReason, QStringLiteral("missed"));
        // The player must be switched over before the click, because "Call again" starts the
        // second call right away. Ready::never then holds it at ringing until sendReady() is
        // called by hand.
        f->player->setError(std::nullopt);
        f->player->setReady(CallSessionPlayer::Ready::never);
        f->find<QPushButton>("call.again")->click();
        QTRY_COMPARE(f->player->starts().size(), 2);
        // The old ring is over, so the second start must be a plain outgoing call that no longer
        // carries "ring-3".
        QVERIFY(!f->player->starts().last().contains("answer"));
        QTRY_VERIFY(call()->state().sid);
        QCOMPARE(shownText("call.status"), QStringLiteral("Ringing Minh's device…"));
        f->player->sendReady();
        waitConnected();
        closeAndCheckReleased();
    }

    void browserChild()
    {
        if (browser::BrowserPeer::executable().isEmpty())
            TLM_SKIP_WITHOUT_TOOL("Chromium is not installed");
        // Removes the fixture's own child so that the browser alone answers this call's signals.
        f->child.reset();
        BrowserCallChild child(*f->player);
        QVERIFY2(child.start(), qPrintable(child.failure()));
        openScreen(true, false);
        QTRY_VERIFY_WITH_TIMEOUT(call() && call()->state().phase == CallPhase::connected, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(call()->state().remoteVideoShown, TLM_CONDITION_WAIT_MS);
        QVERIFY(f->find<VideoView>("call.remoteVideo"));
        screen()->close();
        QTRY_VERIFY(!screen());
        QTRY_COMPARE(f->player->ends().size(), 1);
        // A browser may report a remote close in different ways depending on how it notices it, so
        // three end states are accepted.
        QTRY_VERIFY_WITH_TIMEOUT(child.connectionState() == QLatin1String("closed")
                                     || child.connectionState() == QLatin1String("failed")
                                     || child.connectionState() == QLatin1String("disconnected"), TLM_CONDITION_WAIT_MS);
        QVERIFY(waitForLiveObjects(baseline));
    }

    void durations_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "00:00";
        QTest::newRow("7:05") << qint64(425) << "07:05";
        // Minutes are not carried into hours: 75 * 60 + 3 = 4503 seconds reads "75:03", while 425
        // seconds, 7 * 60 + 5, is padded to "07:05".
        QTest::newRow("75:03") << qint64(75 * 60 + 3) << "75:03";
    }
    void durations()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatCallDuration(seconds), text);
    }
};

QTEST_MAIN(TestCall)
#include "tst_call.moc"
