// The talk session, its panel and the device chat's "Speak on speaker"
// end to end: the family double's live-session player with a ChildPeer
// that counts the audio it receives, on loopback webrtcbin.
#include "app/family/device_chat_screen.h"
#include "app/kit/root_application.h"
#include "app/live/camera_screen.h"
#include "app/live/camera_session.h"
#include "app/live/camera_talk_registration.h"
#include "app/live/talk_panel.h"
#include "app/live/talk_session.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "tests/live/live_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/browser/browser_live_child.h"
#include "tests/support/peer/child_camera.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using tlmtest::runTask;

namespace {

// Device id most tests talk to. The same id looks up the ChildDevice, opens the chat screen and is
// expected back as "deviceId" in the start frame.
const QString kPc = QStringLiteral("dev-pc-minh");

// Spins the event loop until the phase is reached, so timers and signalling keep running
// meanwhile. It returns false after ms instead of failing the test, so each caller has to check
// the result. A phase passed through between two polls can be missed.
bool waitForTalk(const TalkSession &s, TalkPhase phase, int ms = 30000)
{
    return QTest::qWaitFor([&] { return s.phase() == phase; }, ms);
}

// The child peer of the session's sid (a late "started" of an earlier
// test's start can belong to another).
peer::ChildPeer *talkChild(const LiveSessionPlayer &player, const TalkSession &talk)
{
    // Before the session has a sid there is nothing to look up, and a sid the player does not know
    // gives null as well. Callers test the pointer or first wait for the connected phase.
    const LiveSessionPlayer::Session *s = talk.sid() ? player.session(*talk.sid()) : nullptr;
    return s ? s->child.data() : nullptr;
}

// The TalkChild is found among the QObject children of the peer, so the pointer is valid only as
// long as that peer lives.
peer::TalkChild *talkPlay(const LiveSessionPlayer &player, const TalkSession &talk)
{
    peer::ChildPeer *child = talkChild(player, talk);
    return child ? child->findChild<peer::TalkChild *>() : nullptr;
}

// Without a child peer the count is 0, which lets a test poll "> 20" from the start without
// checking for the peer first.
qint64 audioPackets(const LiveSessionPlayer &player, const TalkSession &talk)
{
    peer::ChildPeer *child = talkChild(player, talk);
    if (!child)
        return 0;
    webrtc::PeerConnection *connection = child->connection();
    return runTask(peer::receivedAudioPackets(connection));
}

// Searches the whole widget tree under the screen. A widget of that name but of another class than
// W gives null, just like a missing one.
template <typename W>
W *find(QWidget &screen, const char *name)
{
    return screen.findChild<W *>(QLatin1String(name));
}

// Visibility is measured relative to the screen, so it holds even if the screen's own window is
// not shown. A missing widget counts as not shown, so "!shown" alone does not prove that the
// widget exists.
bool shown(QWidget &screen, const char *name)
{
    auto *w = find<QWidget>(screen, name);
    return w && w->isVisibleTo(&screen);
}

// Missing, hidden and empty labels all give an empty string, so comparing with a real text also
// proves that the label is visible.
QString shownText(QWidget &screen, const char *name)
{
    auto *label = find<QLabel>(screen, name);
    return label && label->isVisibleTo(&screen) ? label->text() : QString();
}

// A settings program on PATH for the "Open settings" action: it notes that it ran.
class FakeSettings {
public:
    // The script writes its arguments to a file "ran" beside itself, located through $0, so no
    // path has to be built into it.
    FakeSettings()
    {
        m_oldPath = qgetenv("PATH");
        const QString script = m_dir.filePath(QStringLiteral("pavucontrol"));
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/ran\"\n");
        f.close();
        // The program needs the execute bit, as a PATH lookup passes over files that cannot be
        // executed. The file is closed before this so that the whole script is on disk.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The folder goes in front of the old PATH instead of replacing it: the fake wins over an
        // installed program of that name, while the script still finds dirname.
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_oldPath);
    }
    // The destructor body runs before the members are destroyed, so PATH stops naming the
    // temporary folder before QTemporaryDir removes it.
    ~FakeSettings() { qputenv("PATH", m_oldPath); }
    bool ran() const { return QFile::exists(m_dir.filePath(QStringLiteral("ran"))); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// No settings program at all: PATH holds an empty folder.
class NoSettings {
public:
    // While this object lives no other program can be found through PATH either, so keep its scope
    // to the checks that need it.
    NoSettings() : m_oldPath(qgetenv("PATH")) { qputenv("PATH", m_dir.path().toUtf8()); }
    ~NoSettings() { qputenv("PATH", m_oldPath); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

// The tests share one fixture, with its store, player, engine and log of parent frames, but each
// builds its own session or screen. State left in the fixture carries over unless init() resets
// it, so frame checks compare counts or filter by sid.
class TestLiveTalk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so they can rely on a valid
    // fixture.
    void initTestCase() { QVERIFY(fixture.isValid()); }

    // Runs before each test function and each data row. It undoes the reply modes set by tests
    // such as errorCodes and the view role that chatTalk leaves behind; otherwise a later start
    // could stay unanswered or the talk button be absent.
    void init()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
        editFamily(fixture.session->store(), [](FamilyState &s) { s.role = MemberRole::owner; });
    }

    // With the microphone asked for, the parent speaks once connected:
    // {"speaking":true} and audio at the child; off stops both.
    void speakingReachesChild()
    {
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        // The start task finishes while the session is still starting; connecting goes on in the
        // event loop, hence the separate wait for the connected phase.
        runTask(talk.start(true));
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::starting));
        // Whole objects are compared, so an extra field in the start frame fails the test just as
        // a missing one does.
        QTRY_COMPARE(lastFrame("start"), (QJsonObject{{"t", "rc"}, {"op", "start"}, {"deviceId", kPc}, {"kind", "talk"}}));
        QVERIFY(waitForTalk(talk, TalkPhase::connected));
        QVERIFY(talk.speaking());
        peer::ChildPeer *child = talkChild(*fixture.player, talk);
        QVERIFY(child);
        QTRY_VERIFY(child->texts(QStringLiteral("talk")).contains(QStringLiteral(R"({"speaking":true})")));
        QTRY_VERIFY_WITH_TIMEOUT(audioPackets(*fixture.player, talk) > 20, TLM_CONDITION_WAIT_MS);
        talk.setMic(false);
        QTRY_VERIFY(child->texts(QStringLiteral("talk")).contains(QStringLiteral(R"({"speaking":false})")));
        // Packets already on their way when the microphone went off may still arrive; the baseline
        // is taken only after they have had time to do so.
        QTest::qWait(400);
        const qint64 stopped = audioPackets(*fixture.player, talk);
        QTest::qWait(1000);
        // Two stragglers are tolerated: with 150 packets at the baseline, 152 a second later
        // passes and 153 fails.
        QVERIFY2(audioPackets(*fixture.player, talk) <= stopped + 2,
                 qPrintable(QStringLiteral("%1 -> %2").arg(stopped).arg(audioPackets(*fixture.player, talk))));
        talk.setMic(true);
        // Measured from the same baseline: with 150 there, the count has to reach 171, which takes
        // a stream that really resumed.
        QTRY_VERIFY_WITH_TIMEOUT(audioPackets(*fixture.player, talk) > stopped + 20, TLM_CONDITION_WAIT_MS);
        runTask(talk.end());
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::ended));
        QCOMPARE(talk.outcome(), QStringLiteral("parent"));
    }

    // Headless Chromium as the child: {"speaking"} reaches it over the
    // connection that carries the voice, its {"mic"} reaches the parent.
    void browserChild()
    {
        if (browser::BrowserPeer::executable().isEmpty())
            TLM_SKIP_WITHOUT_TOOL("Chromium is not installed");
        // The browser child is ready before the talk starts, so it is there when the session
        // begins. Being declared first, it is also destroyed after the session.
        BrowserLiveChild child(*fixture.player, kPc);
        if (!child.start())
            TLM_SKIP_WITHOUT_TOOL(child.failure());
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        runTask(talk.start(true));
        QVERIFY2(waitForTalk(talk, TalkPhase::connected, 30000),
                 qPrintable(QStringLiteral("page: %1, offers %2").arg(child.connectionState()).arg(child.offers())));
        QTRY_VERIFY(talk.speaking());
        QTRY_VERIFY(child.texts(QStringLiteral("talk")).contains(QStringLiteral(R"({"speaking":true})")));
        // The page's own view of the connection is checked too, as the parent's phase describes
        // only the parent's side.
        QTRY_COMPARE_WITH_TIMEOUT(child.connectionState(), QStringLiteral("connected"), TLM_CONDITION_WAIT_MS);
        talk.setMic(false);
        QTRY_VERIFY(child.texts(QStringLiteral("talk")).contains(QStringLiteral(R"({"speaking":false})")));
        child.sendText(QStringLiteral("talk"), QStringLiteral(R"({"mic":true})"));
        QTRY_VERIFY(talk.childMicOn());
        runTask(talk.end());
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::ended));
    }

    // While starting the switch does nothing but "off" drops the request.
    void micWhileStarting_data()
    {
        QTest::addColumn<bool>("withMic");
        QTest::addColumn<QList<bool>>("presses");
        QTest::addColumn<bool>("requested");
        QTest::newRow("on ignored") << false << QList<bool>{true} << false;
        QTest::newRow("off clears the request") << true << QList<bool>{false} << false;
        QTest::newRow("off then on: still cleared") << true << QList<bool>{false, true} << false;
        QTest::newRow("request kept") << true << QList<bool>{} << true;
    }

    // Without a reply to the start the session stays in the starting phase, so every press falls
    // in it. For "off then on", the off clears the request and the on is ignored, leaving it
    // false; had the on counted, it would be true again.
    void micWhileStarting()
    {
        QFETCH(bool, withMic);
        QFETCH(QList<bool>, presses);
        QFETCH(bool, requested);
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        runTask(talk.start(withMic));
        for (bool on : presses)
            talk.setMic(on);
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::starting));
        QVERIFY(!talk.speaking());
        QCOMPARE(talk.micRequested(), requested);
    }

    // {"mic":true} shows the panel's badge; "true" as text changes nothing.
    void childMicBadge()
    {
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        // The panel is built before the start so that its status can be followed from "Connecting"
        // onwards.
        TalkPanel panel(&talk, QStringLiteral("Minh"));
        panel.resize(500, 400);
        panel.show();
        runTask(talk.start(false));
        QTRY_COMPARE(shownText(panel, "talkPanel.status"), QStringLiteral("Connecting to Minh’s computer…"));
        QVERIFY(waitForTalk(talk, TalkPhase::connected));
        QTRY_COMPARE(shownText(panel, "talkPanel.status"), QStringLiteral("Tap to talk"));
        QVERIFY(!shown(panel, "talkPanel.childMic"));
        peer::TalkChild *child = talkPlay(*fixture.player, talk);
        // The value here is the string "true", not a JSON boolean. The send is repeated until it
        // reports success, since the first attempts may come too early.
        QTRY_VERIFY(child->sayText(QStringLiteral(R"({"mic":"true"})")));
        // Gives the message time to arrive; checked at once, the next line would pass even if the
        // text were wrongly accepted.
        QTest::qWait(300);
        QVERIFY(!talk.childMicOn());
        QVERIFY(child->sayMic(true));
        QTRY_VERIFY(talk.childMicOn());
        QTRY_VERIFY(shown(panel, "talkPanel.childMic"));
        QCOMPARE(panel.findChild<QLabel *>("cameraPill.text")->text(), QStringLiteral("Minh turned on their mic: you can hear them"));
        // The push-to-talk circle: a tap speaks, the status follows.
        find<PushToTalkButton>(panel, "talkPanel.ptt")->click();
        // Once connected the switch takes effect within the click, so no wait is needed here; the
        // label and the circle's size are polled because they may follow later.
        QVERIFY(talk.speaking());
        QTRY_COMPARE(shownText(panel, "talkPanel.status"), QStringLiteral("Playing on your child’s speakers… Tap again to stop."));
        QTRY_COMPARE(find<PushToTalkButton>(panel, "talkPanel.ptt")->diameter(), 96);
        find<QPushButton>(panel, "talkPanel.end")->click();
        QVERIFY(waitForTalk(talk, TalkPhase::ended));
        QTRY_COMPARE(shownText(panel, "talkPanel.outcome"), QStringLiteral("Ended. Tap “Speak on speaker” to talk again."));
    }

    // Both microphones off: the session ends "idle" after the idle time;
    // while the child's microphone is on it does not.
    void idleEnd()
    {
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        runTask(talk.start(false));
        QVERIFY(waitForTalk(talk, TalkPhase::connected));
        // Idle after 2 s from here on (the child's microphone messages
        // restart the timer): connecting may take longer than that on a
        // busy machine.
        talk.timings().scale = 1.0 / 90;
        peer::TalkChild *child = talkPlay(*fixture.player, talk);
        QTRY_VERIFY(child->sayMic(true));
        QTRY_VERIFY(talk.childMicOn());
        // Longer than the 2 s idle time, so a session that ignored the child's microphone would
        // have ended by now.
        QTest::qWait(3000);
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::connected));
        QVERIFY(child->sayMic(false));
        QTRY_VERIFY(!talk.childMicOn());
        // The clock starts only once the parent has seen the microphone go off, a little after the
        // idle timer restarted. The lower bound is therefore 1.5 s rather than 2 s; it still
        // catches a session that ends at once.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(waitForTalk(talk, TalkPhase::ended, 5000));
        QVERIFY(clock.elapsed() >= 1500);
        QCOMPARE(talk.outcome(), QStringLiteral("idle"));
    }

    // The reply code decides the outcome: 409 and 403 have names of their own, while 400 stands
    // for a code without one and falls back to "failed".
    void errorCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409") << 409 << "offline";
        QTest::newRow("403") << 403 << "forbidden";
        QTest::newRow("400 is failed") << 400 << "failed";
    }

    void errorCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, outcome);
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, code);
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        runTask(talk.start(true));
        QVERIFY(waitForTalk(talk, TalkPhase::failed));
        QCOMPARE(talk.outcome(), outcome);
    }

    // Without a reply the session never learns a sid, so there is nothing an "end" frame could
    // name. Ending must still reach the ended phase, but locally and without sending one.
    void endBeforeSid()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        runTask(talk.start(true));
        // The log still holds "end" frames of earlier tests, so the count before is compared with
        // the count after instead of expecting zero.
        const int ends = fixture.parentFrames("end").size();
        runTask(talk.end());
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::ended));
        QTest::qWait(300);
        QCOMPARE(fixture.parentFrames("end").size(), ends);
    }

    // A repeated "ready" renegotiates on a new connection and closes the one
    // it replaces.
    void repeatedReady()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::ReadyTwice);
        TalkSession talk(*fixture.session, fixture.engine, fixture.device(kPc));
        runTask(talk.start(true));
        QVERIFY(waitForTalk(talk, TalkPhase::connected));
        QTRY_COMPARE(talk.replacedConnections(), 1);
        // The connection is fetched anew on each poll, because the session's current one is the
        // replacement and no longer the one that first connected.
        QTRY_VERIFY_WITH_TIMEOUT(talk.peerConnection()->connectionState() == webrtc::PeerConnectionState::Connected, TLM_CONDITION_WAIT_MS);
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::connected));
        // No setMic() call comes in between: the microphone asked for at the start has to carry
        // over to the new connection.
        QTRY_VERIFY(talk.speaking());
        QTRY_VERIFY_WITH_TIMEOUT(audioPackets(*fixture.player, talk) > 20, TLM_CONDITION_WAIT_MS);
    }

    // No microphone: "noMic", not a single frame, and the note with
    // "Open settings" when a settings program is installed.
    void noMicrophone()
    {
        webrtc::MediaEngineOptions options = peer::testEngineOptions(1500);
        options.testNoMicrophone = true;
        // An engine of its own, so that the shared one keeps its microphone for the other tests.
        // It is declared before the session that uses it and so outlives it.
        webrtc::MediaEngine noMic(options);
        FakeSettings settings;
        QTest::qWait(500); // the end frames of the earlier rows
        // Counts frames of every kind, so a "start" sent before the microphone was tried would
        // show up as well.
        const int frames = fixture.parentFrames().size();
        TalkSession talk(*fixture.session, noMic, fixture.device(kPc));
        TalkPanel panel(&talk, QStringLiteral("Minh"));
        panel.resize(500, 400);
        panel.show();
        runTask(talk.start(true));
        // Checked without waiting: the failure is already known when the start task finishes, as
        // nothing has to come back from the child.
        QCOMPARE(toString(talk.phase()), toString(TalkPhase::failed));
        QCOMPARE(talk.outcome(), QStringLiteral("noMic"));
        QTest::qWait(300);
        QCOMPARE(fixture.parentFrames().size(), frames);
        QTRY_COMPARE(shownText(panel, "talkPanel.outcome"),
                     QStringLiteral("Couldn’t open your microphone. Please allow microphone access. Allow the microphone in "
                                    "Settings for this app (if the phone has 2 copies of the app, each needs its own permission)."));
        QVERIFY(shown(panel, "talkPanel.openSettings"));
        find<QPushButton>(panel, "talkPanel.openSettings")->click();
        // The settings program runs as a process of its own, so its mark may appear some time
        // after the click.
        QTRY_VERIFY(settings.ran());
    }

    // With no program to be found, the lookup gives nothing and opening reports false, so a caller
    // can tell that there is nothing to offer.
    void noSettingsProgram()
    {
        NoSettings none;
        QVERIFY(!soundSettingsCommand());
        QVERIFY(!openMicPrivacySettings());
    }

    // On the camera screen a microphone that cannot open shows the note.
    void cameraNoMicNote()
    {
        webrtc::MediaEngineOptions options = peer::testEngineOptions(1500);
        options.testNoMicrophone = true;
        webrtc::MediaEngine noMic(options);
        FakeSettings settings;
        ChildDevice phone = fixture.device(QStringLiteral("dev-phone-lan"));
        // The snack bar is looked up under the root, not under the camera screen, so the root has
        // to be on show and be the screen's parent.
        fixture.root->show();
        auto *screen = new CameraScreen(*fixture.session, noMic, phone);
        screen->setParent(fixture.root.get());
        screen->resize(800, 700);
        // Needed after setParent(), which hides a widget even if it was visible before.
        screen->show();
        QTRY_VERIFY_WITH_TIMEOUT(screen->session()->firstFrameSeen(), TLM_CONDITION_WAIT_MS);
        auto *talk = screen->findChild<QWidget *>("camera.talk");
        QTRY_VERIFY(talk->isEnabled());
        static_cast<QAbstractButton *>(talk)->click();
        QTRY_VERIFY(fixture.root->findChild<QWidget *>("snackBar"));
        // The failed microphone only takes the talk state back; the screen and its session stay,
        // and the session keeps the reason in micNote().
        QTRY_VERIFY(!screen->talking());
        QCOMPARE(screen->session()->micNote(), QStringLiteral("parentMic"));
        auto *text = fixture.root->findChild<QLabel *>("snackBarText");
        QVERIFY(text->text().startsWith(QStringLiteral("Couldn’t open your microphone.")));
        QVERIFY(fixture.root->findChild<QPushButton *>("snackBarAction"));
        // The root would otherwise keep the screen beyond this function, while the engine it
        // refers to is a local that goes away here.
        delete screen;
    }

    // The chat's "Speak on speaker": the panel under the top bar, speaking
    // once connected, "End", and the button back.
    void chatTalk()
    {
        // Registered before the chat is built, as the chat gets its talk feature and the engine
        // through this registration and not through its constructor.
        registerCameraAndTalk([this]() -> webrtc::MediaEngine & { return fixture.engine; });
        DeviceChatScreen chat(*fixture.session, kPc);
        chat.resize(600, 800);
        chat.show();
        QTRY_VERIFY(shown(chat, "chat.talkButton"));
        QVERIFY(!shown(chat, "talkPanel"));
        find<QPushButton>(chat, "chat.talkButton")->click();
        QTRY_VERIFY(shown(chat, "talkPanel"));
        QVERIFY(!shown(chat, "chat.talkButton"));
        QTRY_COMPARE_WITH_TIMEOUT(shownText(chat, "talkPanel.status"),
                                  QStringLiteral("Playing on your child’s speakers… Tap again to stop."), TLM_CONDITION_WAIT_MS);
        // The panel is already speaking, so this tap turns the microphone off; the session stays
        // connected and the status goes back to the prompt.
        find<PushToTalkButton>(chat, "talkPanel.ptt")->click();
        QTRY_COMPARE(shownText(chat, "talkPanel.status"), QStringLiteral("Tap to talk"));
        find<QPushButton>(chat, "talkPanel.end")->click();
        QTRY_COMPARE(shownText(chat, "talkPanel.outcome"), QStringLiteral("Ended. Tap “Speak on speaker” to talk again."));
        QVERIFY(shown(chat, "chat.talkButton"));
        // A view-only member gets no button.
        editFamily(fixture.session->store(), [](FamilyState &s) { s.role = MemberRole::view; });
        DeviceChatScreen viewOnly(*fixture.session, kPc);
        viewOnly.show();
        // The button must be absent altogether, not just hidden, so this uses find() and not
        // shown().
        QVERIFY(!find<QWidget>(viewOnly, "chat.talkButton"));
        // As the route does: closed, then deleted.
        viewOnly.close();
        chat.close();
    }

    // Closing the chat mid-start: one "end", nothing after, the media
    // layer's objects all go.
    void teardownMidStart()
    {
        registerCameraAndTalk([this]() -> webrtc::MediaEngine & { return fixture.engine; });
        // Other objects may still be alive from earlier tests, so the end of the test compares
        // with this count and not with zero.
        const int before = webrtc::MediaEngine::liveObjectCount();
        auto *chat = new DeviceChatScreen(*fixture.session, kPc);
        chat->show();
        QTRY_VERIFY(shown(*chat, "chat.talkButton"));
        find<QPushButton>(*chat, "chat.talkButton")->click();
        auto *talk = chat->findChild<TalkSession *>();
        QVERIFY(talk);
        // Waits for the sid but not for the connection: from here on an "end" is due, while the
        // media is still being set up.
        QTRY_VERIFY(talk->sid().has_value());
        // A copy, because the session is a child of the chat and is gone when the frames are
        // counted.
        const QString sid = *talk->sid();
        int changes = 0;
        // Connected just before closing, so that any change signalled during or after the teardown
        // is counted.
        connect(talk, &TalkSession::changed, this, [&] { ++changes; });
        chat->close();
        delete chat;
        // Leaves time for a late reply, a second "end" or a stray signal to show itself before the
        // counts are checked.
        QTest::qWait(1500);
        QCOMPARE(changes, 0);
        int ends = 0;
        // Each comparison adds 1 or 0, so only the "end" frames of this session are counted and
        // those of earlier tests are passed over.
        for (const QJsonObject &f : fixture.parentFrames("end"))
            ends += f.value("sid").toString() == sid;
        QCOMPARE(ends, 1);
        // At or below the baseline is enough, since leftovers of earlier tests may also disappear
        // meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount() <= before, TLM_CONDITION_WAIT_MS);
    }

private:
    // Before any such frame was sent this gives an empty object, which simply fails to match, so a
    // polling comparison goes on waiting.
    QJsonObject lastFrame(const QString &op) const
    {
        const QList<QJsonObject> frames = fixture.parentFrames(op);
        return frames.isEmpty() ? QJsonObject() : frames.last();
    }

    // Built once with the test object and destroyed with it, so it outlives the sessions and
    // screens that the tests keep as locals.
    LiveFixture fixture;
};

QTEST_MAIN(TestLiveTalk)
#include "tst_talk.moc"
