// The camera session and screen end to end: the family double's
// live-session player with a ChildPeer playing the child's camera on
// loopback webrtcbin (or relaying stills), and the screen offscreen.
#include "app/home/home_destinations.h"
#include "app/kit/camera_control_button.h"
#include "app/kit/camera_status_pill.h"
#include "app/kit/device_card_actions.h"
#include "app/kit/root_application.h"
#include "app/live/camera_screen.h"
#include "app/live/camera_session.h"
#include "app/live/camera_talk_registration.h"
#include "app/live/talk_session.h"
#include "app/l10n/language_sync.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/peer_connection.h"
#include "tests/live/live_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/browser/browser_live_child.h"
#include "tests/support/peer/child_camera.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QJsonDocument>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");

QMutex gLinesMutex;
QStringList gLines;
QtMessageHandler gPrevious = nullptr;

void collectLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("TLM camera:"))) {
        QMutexLocker lock(&gLinesMutex);
        gLines << message;
    }
    if (gPrevious)
        gPrevious(type, context, message);
}

bool waitForCam(const CameraSession &s, CamPhase phase, int ms = 30000)
{
    return QTest::qWaitFor([&] { return s.phase() == phase; }, ms);
}

bool waitForPicture(const CameraSession &s, int ms = 30000)
{
    return QTest::qWaitFor([&] { return s.firstFrameSeen(); }, ms);
}

QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The parent's messages on the child's "cam" channel, parsed.
QList<QJsonObject> parentCamMessages(const peer::ChildPeer *child)
{
    QList<QJsonObject> out;
    if (child)
        for (const QString &t : child->texts(QStringLiteral("cam")))
            out << parse(t);
    return out;
}

template <typename W>
W *find(QWidget &screen, const char *name)
{
    return screen.findChild<W *>(QLatin1String(name));
}

QString shownText(QWidget &screen, const char *name)
{
    auto *label = find<QLabel>(screen, name);
    return label && label->isVisibleTo(&screen) ? label->text() : QString();
}

bool shown(QWidget &screen, const char *name)
{
    auto *w = find<QWidget>(screen, name);
    return w && w->isVisibleTo(&screen);
}

} // namespace

class TestLiveCamera : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
        gPrevious = qInstallMessageHandler(collectLines);
    }
    void cleanupTestCase() { qInstallMessageHandler(gPrevious); }

    void init()
    {
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
        fixture.player->setCameraChild({});
        fixture.player->setRelayDevice(kPc, false);
        editFamily(fixture.session->store(), [](FamilyState &s) { s.role = MemberRole::owner; });
    }

    // The start frame, the first picture and its diagnostic line; frames of
    // another device or kind are not the session's.
    void startAndFirstPicture()
    {
        {
            QMutexLocker lock(&gLinesMutex);
            gLines.clear();
        }
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        const int starts = fixture.parentFrames("start").size();
        session.start();
        QCOMPARE(toString(session.phase()), toString(CamPhase::starting));
        QCOMPARE(session.stage(), QStringLiteral("calling"));
        QTRY_COMPARE(fixture.parentFrames("start").size(), starts + 1);
        QCOMPARE(fixture.parentFrames("start").last(),
                 (QJsonObject{{"t", "rc"}, {"op", "start"}, {"deviceId", kPc}, {"kind", "camera"}}));
        // Before the sid: another kind, another device.
        QVERIFY(fixture.push({{"t", "rc"}, {"op", "error"}, {"deviceId", kPc}, {"kind", "talk"}, {"code", 409}}));
        QVERIFY(fixture.push({{"t", "rc"}, {"op", "error"}, {"deviceId", kPhone}, {"kind", "camera"}, {"code", 409}}));
        QVERIFY(session.isActive());
        QVERIFY(waitForPicture(session));
        QCOMPARE(toString(session.phase()), toString(CamPhase::connected));
        QVERIFY(session.timeToFirstFrameMs().has_value());
        QMutexLocker lock(&gLinesMutex);
        QCOMPARE(gLines.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^TLM camera: first frame after \\d+ ms \\(retries 0\\)$"))
                     .match(gLines.first())
                     .hasMatch(),
                 qPrintable(gLines.first()));
    }

    void errorCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("409") << 409 << "offline";
        QTest::newRow("403") << 403 << "forbidden";
        QTest::newRow("400") << 400 << "unsupported";
        QTest::newRow("500") << 500 << "failed";
    }

    void errorCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, outcome);
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, code);
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.start();
        QVERIFY(waitForCam(session, CamPhase::failed));
        QCOMPARE(session.outcome(), outcome);
    }

    // No picture in the stage time: "end" for the old sid, one retry with
    // "cam.retrying" over the stage, then the failure by stage 30 s after
    // the first start.
    void stageTimeouts_data()
    {
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("no answer") << int(LiveSessionPlayer::StartReply::Silence) << true << true << "noAnswer";
        QTest::newRow("no connection") << int(LiveSessionPlayer::StartReply::Answer) << false << true << "network";
        QTest::newRow("no video") << int(LiveSessionPlayer::StartReply::Answer) << true << false << "noVideo";
    }

    void stageTimeouts()
    {
        QFETCH(int, reply);
        QFETCH(bool, answer);
        QFETCH(bool, video);
        QFETCH(QString, outcome);
        fixture.player->setStartReply(LiveSessionPlayer::StartReply(reply));
        peer::CameraChildOptions options;
        options.answerOffer = answer;
        options.sendVideo = video;
        fixture.player->setCameraChild(options);
        CameraTimings timings;
        timings.scale = 0.25; // 3 s, then 7.5 s from the start
        CameraScreen screen(*fixture.session, fixture.engine, fixture.device(kPc), nullptr, timings);
        CameraSession &session = *screen.session();
        screen.resize(800, 700);
        screen.show();
        QVERIFY(session.isActive());
        const int endsBefore = fixture.parentFrames("end").size();
        QElapsedTimer clock;
        clock.start();
        std::optional<QString> oldSid;
        if (reply != int(LiveSessionPlayer::StartReply::Silence)) {
            QTRY_VERIFY(session.sid().has_value());
            oldSid = session.sid();
        }
        QVERIFY(QTest::qWaitFor([&] { return session.retries() == 1; }, 20000));
        QCOMPARE(session.stage(), QStringLiteral("calling"));
        QTRY_VERIFY(shownText(screen, "camera.stageText").startsWith(QStringLiteral("Video is slow, reconnecting…\n")));
        if (oldSid)
            QTRY_COMPARE(endsFor(*oldSid), 1);
        else
            QCOMPARE(fixture.parentFrames("end").size(), endsBefore);
        QVERIFY(waitForCam(session, CamPhase::failed, 9000));
        QVERIFY2(clock.elapsed() >= 7000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(session.outcome(), outcome);
        QVERIFY(shown(screen, "camera.stopped"));
        QVERIFY(shown(screen, "camera.retry"));
    }

    // A peer that fails before any picture is a stage time-out: one retry.
    void peerFailedBeforePicture()
    {
        peer::CameraChildOptions options;
        options.sendVideo = false;
        fixture.player->setCameraChild(options);
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.start();
        QVERIFY(waitForCam(session, CamPhase::connected));
        QCOMPARE(session.stage(), QStringLiteral("waitingVideo"));
        childOf(session)->close();
        QVERIFY(QTest::qWaitFor([&] { return session.retries() == 1; }, 20000));
        QVERIFY(session.isActive());
        QCOMPARE(session.reconnects(), 0);
    }

    // After the picture: up to three reconnects; the fourth loss ends the
    // session "network" instead of leaving a frozen "connected" one.
    void reconnectsThenNetwork()
    {
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.start();
        for (int loss = 1; loss <= 3; ++loss) {
            QVERIFY(waitForPicture(session));
            const QString sid = *session.sid();
            childOf(session)->close();
            QVERIFY2(QTest::qWaitFor([&] { return session.reconnects() == loss; }, 20000),
                     qPrintable(QStringLiteral("loss %1: %2 retries %3 picture %4").arg(loss).arg(toString(session.phase())).arg(session.retries()).arg(session.firstFrameSeen())));
            QTRY_COMPARE(endsFor(sid), 1);
            QVERIFY(session.isActive());
        }
        QVERIFY(waitForPicture(session));
        childOf(session)->close();
        QVERIFY(waitForCam(session, CamPhase::failed, 8000));
        QCOMPARE(session.outcome(), QStringLiteral("network"));
        QCOMPARE(session.reconnects(), 3);
    }

    // The child's "end" while the peer is down reconnects; with "parent" it ends.
    void deviceEndWhileDown()
    {
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.start();
        QVERIFY(waitForPicture(session));
        const QString sid = *session.sid();
        QVERIFY(fixture.push({{"t", "rc"}, {"op", "end"}, {"sid", sid}, {"reason", "device"}}));
        // The peer is up: the end is final.
        QVERIFY(waitForCam(session, CamPhase::ended));
        QCOMPARE(session.outcome(), QStringLiteral("device"));

        session.start();
        QVERIFY(waitForPicture(session));
        const QString second = *session.sid();
        childOf(session)->close();
        QTRY_VERIFY_WITH_TIMEOUT(session.peerConnection()->connectionState() != webrtc::PeerConnectionState::Connected, TLM_CONDITION_WAIT_MS);
        QVERIFY(fixture.push({{"t", "rc"}, {"op", "end"}, {"sid", second}, {"reason", "device"}}));
        QTRY_COMPARE(session.reconnects(), 1);
        QVERIFY(waitForPicture(session));
        QVERIFY(fixture.push({{"t", "rc"}, {"op", "end"}, {"sid", *session.sid()}, {"reason", "parent"}}));
        QVERIFY(waitForCam(session, CamPhase::ended));
        QCOMPARE(session.outcome(), QStringLiteral("parent"));
    }

    void limit()
    {
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.timings().limitScale = 2.0 / 1800; // two seconds
        session.start();
        QVERIFY(waitForCam(session, CamPhase::connected));
        const QString sid = *session.sid();
        QVERIFY(waitForCam(session, CamPhase::ended, 6000));
        QCOMPARE(session.outcome(), QStringLiteral("limit"));
        QTRY_COMPARE(endsFor(sid), 1);
    }

    // Messages of the child's "cam" channel, through the real channel.
    void camMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cameras");
        QTest::addColumn<QString>("facing");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("outcome"); // empty: still active
        QTest::newRow("cameras and facing") << R"({"cameras":2,"facing":"front"})" << 2 << "front" << false << "" << "";
        QTest::newRow("integer part") << R"({"cameras":3.7})" << 3 << "back" << false << "" << "";
        QTest::newRow("facing null") << R"({"facing":null})" << 1 << "" << false << "" << "";
        QTest::newRow("bad facing stops, earlier kept") << R"({"cameras":4,"facing":5,"audio":true})" << 4 << "back"
                                                         << false << "" << "";
        QTest::newRow("audio") << R"({"audio":true})" << 1 << "back" << true << "" << "";
        QTest::newRow("audio as text skipped") << R"({"audio":"true","cameras":"2"})" << 1 << "back" << false << "" << "";
        QTest::newRow("mic denied") << R"({"audio":true,"error":"mic_denied"})" << 1 << "back" << false << "micDenied" << "";
        QTest::newRow("no camera") << R"({"error":"no_camera"})" << 0 << "" << false << "" << "noCamera";
        QTest::newRow("camera busy") << R"({"error":"camera_busy"})" << 0 << "" << false << "" << "busy";
        QTest::newRow("not json") << "cameras: 2" << 1 << "back" << false << "" << "";
    }

    void camMessages()
    {
        QFETCH(QString, text);
        QFETCH(int, cameras);
        QFETCH(QString, facing);
        QFETCH(bool, listening);
        QFETCH(QString, note);
        QFETCH(QString, outcome);
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.start();
        QVERIFY(waitForPicture(session));
        // The child's greeting: one camera, facing "back".
        QTRY_COMPARE(session.cameraCount(), 1);
        QSignalSpy changes(&session, &CameraSession::changed);
        webrtc::DataChannel *cam = childOf(session)->channel(QStringLiteral("cam"));
        QVERIFY(cam);
        cam->sendText(text);
        if (!outcome.isEmpty()) {
            QVERIFY(waitForCam(session, CamPhase::ended));
            QCOMPARE(session.outcome(), outcome);
            return;
        }
        // A marker behind it: the row's message has been handled.
        cam->sendText(QStringLiteral(R"({"marker":1})"));
        QTRY_VERIFY(!changes.isEmpty());
        QTest::qWait(100);
        QVERIFY(session.isActive());
        QCOMPARE(session.cameraCount(), cameras);
        QCOMPARE(session.facing().value_or(QString()), facing);
        QCOMPARE(session.listening(), listening);
        QCOMPARE(session.micNote().value_or(QString()), note);
    }

    // Listen and Mute on the screen: the child's answer turns the note and
    // the button; a child with one camera gets no "Switch camera".
    void listenAndMute()
    {
        CameraScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(800, 700);
        screen.show();
        auto *listen = find<CameraControlButton>(screen, "camera.listen");
        QVERIFY(shown(screen, "camera.listen"));
        QVERIFY(!listen->isEnabled());
        QVERIFY(waitForPicture(*screen.session()));
        QTRY_VERIFY(shown(screen, "camera.video"));
        QVERIFY(!shown(screen, "camera.waiting"));
        QTRY_COMPARE(screen.session()->cameraCount(), 1);
        QVERIFY(!shown(screen, "camera.switch"));
        QVERIFY(shown(screen, "camera.note"));
        QTRY_VERIFY(listen->isEnabled());
        QCOMPARE(listen->label(), QStringLiteral("Listen"));
        listen->click();
        QTRY_VERIFY(shown(screen, "camera.listeningNote"));
        QCOMPARE(find<CameraStatusPill>(screen, "camera.listeningNote")->text(),
                 QStringLiteral("Listening. Your child’s device clearly shows that you can hear."));
        QCOMPARE(listen->label(), QStringLiteral("Mute"));
        listen->click();
        QTRY_VERIFY(!shown(screen, "camera.listeningNote"));
        QCOMPARE(listen->label(), QStringLiteral("Listen"));
        const QList<QJsonObject> sent = parentCamMessages(childOf(*screen.session()));
        QCOMPARE(sent, (QList<QJsonObject>{{{"audio", true}}, {{"audio", false}}}));
    }

    // Talk on an android device uses the camera's own audio: {"speaking"},
    // the volume row at 70 %, its release sends {"volume": 0.7}; no talk session.
    void talkThroughCameraAudio()
    {
        CameraScreen screen(*fixture.session, fixture.engine, fixture.device(kPhone));
        screen.resize(800, 700);
        screen.show();
        QVERIFY(waitForPicture(*screen.session()));
        auto *talk = find<CameraControlButton>(screen, "camera.talk");
        QTRY_VERIFY(talk->isEnabled());
        QVERIFY(!shown(screen, "camera.volumeRow"));
        talk->click();
        QTRY_VERIFY(screen.session()->speaking());
        QVERIFY(!screen.talkSession());
        QCOMPARE(talk->label(), QStringLiteral("Stop talking"));
        QVERIFY(shown(screen, "camera.speakingNote"));
        QVERIFY(shown(screen, "camera.volumeRow"));
        QCOMPARE(shownText(screen, "camera.volumeLabel"), QStringLiteral("70%"));
        auto *slider = find<QSlider>(screen, "camera.volume");
        slider->setSliderDown(true);
        slider->setValue(80);
        QCOMPARE(shownText(screen, "camera.volumeLabel"), QStringLiteral("80%"));
        slider->setValue(70);
        slider->setSliderDown(false);
        QTRY_VERIFY(parentCamMessages(childOf(*screen.session())).contains(QJsonObject{{"volume", 0.7}}));
        QVERIFY(!parentCamMessages(childOf(*screen.session())).contains(QJsonObject{{"volume", 0.8}}));
        QVERIFY(parentCamMessages(childOf(*screen.session())).contains(QJsonObject{{"speaking", true}}));
        talk->click();
        QTRY_VERIFY(!screen.session()->speaking());
        QTRY_VERIFY(parentCamMessages(childOf(*screen.session())).contains(QJsonObject{{"speaking", false}}));
        QVERIFY(!shown(screen, "camera.volumeRow"));
    }

    // Talk on the full Windows program goes through a talk session; the
    // volume travels on its channel.
    void talkThroughTalkSession()
    {
        CameraScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(800, 700);
        screen.show();
        QVERIFY(waitForPicture(*screen.session()));
        auto *talk = find<CameraControlButton>(screen, "camera.talk");
        QTRY_VERIFY(talk->isEnabled());
        talk->click();
        QVERIFY(screen.talkSession());
        QVERIFY(screen.talking());
        QTRY_VERIFY(screen.talkSession()->speaking());
        QTRY_VERIFY(shown(screen, "camera.speakingNote"));
        const LiveSessionPlayer::Session *talkSession = fixture.player->lastSessionOf("talk");
        QVERIFY(talkSession);
        QTRY_COMPARE(fixture.parentFrames("start").last().value("kind").toString(), QStringLiteral("talk"));
        // A volume is sent only on an open channel; the talk channel may open after "speaking".
        QTRY_VERIFY(screen.talkSession()->channel()
                    && screen.talkSession()->channel()->state() == webrtc::DataChannelState::Open);
        auto *slider = find<QSlider>(screen, "camera.volume");
        slider->setSliderDown(true);
        slider->setSliderDown(false);
        QTRY_VERIFY(talkSession->child->texts(QStringLiteral("talk")).contains(QStringLiteral(R"({"volume":0.7})")));
        // The camera ends: talking stops and the talk session ends with it.
        find<CameraControlButton>(screen, "camera.end")->click();
        QVERIFY(waitForCam(*screen.session(), CamPhase::ended));
        QVERIFY(!screen.talking());
        QTRY_VERIFY(screen.talkSession()->phase() == TalkPhase::ended);
        QCOMPARE(shownText(screen, "camera.outcomeText"), QStringLiteral("Camera turned off."));
    }

    void talkOffered_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("lite");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("usesTalkSession");
        QTest::addColumn<bool>("offered");
        QTest::newRow("full windows") << "windows" << false << true << true << true;
        QTest::newRow("full mac") << "macos" << false << true << true << true;
        QTest::newRow("lite windows") << "windows" << true << true << false << false;
        QTest::newRow("android") << "android" << false << true << false << true;
        QTest::newRow("ios") << "ios" << false << true << false << false;
        QTest::newRow("view only") << "windows" << false << false << true << false;
    }

    void talkOffered()
    {
        QFETCH(QString, platform);
        QFETCH(bool, lite);
        QFETCH(bool, canEdit);
        QFETCH(bool, usesTalkSession);
        QFETCH(bool, offered);
        ChildDevice device = fixture.device(kPc);
        device.platform = enumFromName<DevicePlatform>(platform).value_or(DevicePlatform::windows);
        device.status.agentVersion = lite ? QStringLiteral("3.8.2-lite") : QStringLiteral("3.8.2");
        QCOMPARE(cameraUsesTalkSession(device), usesTalkSession);
        QCOMPARE(canTalkOnCamera(device, canEdit), offered);
    }

    // A view-only member: nothing is sent, the view-only text, no "View again".
    void viewOnly()
    {
        editFamily(fixture.session->store(), [](FamilyState &s) { s.role = MemberRole::view; });
        const int starts = fixture.parentFrames("start").size();
        CameraScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(800, 700);
        screen.show();
        QCOMPARE(toString(screen.session()->phase()), toString(CamPhase::failed));
        QCOMPARE(shownText(screen, "camera.outcomeText"), QStringLiteral("You have view-only access and can’t open the camera."));
        QVERIFY(!shown(screen, "camera.retry"));
        QVERIFY(!shown(screen, "camera.controls"));
        QTest::qWait(300);
        QCOMPARE(fixture.parentFrames("start").size(), starts);
    }

    // The lite program relays stills: no peer connection, the first picture
    // connects; the relay's "noCamera" fails the session.
    void liteRelay()
    {
        fixture.player->setRelayDevice(kPc, true);
        ChildDevice device = fixture.device(kPc);
        device.status.agentVersion = QStringLiteral("3.8.2-lite");
        CameraScreen screen(*fixture.session, fixture.engine, device);
        screen.resize(800, 700);
        screen.show();
        CameraSession &session = *screen.session();
        QVERIFY(session.isRelay());
        QVERIFY(waitForCam(session, CamPhase::connected));
        QVERIFY(session.relayFrame().has_value());
        QVERIFY(!session.peerConnection());
        QTRY_VERIFY(shown(screen, "camera.relay"));
        QVERIFY(!shown(screen, "camera.talk"));
        fixture.player->sendSignal(*session.sid(), {{"lite", 1}, {"op", "err"}, {"code", "noCamera"}});
        QVERIFY(waitForCam(session, CamPhase::failed));
        QCOMPARE(session.outcome(), QStringLiteral("noCamera"));
        QTRY_COMPARE(shownText(screen, "camera.outcomeText"), QStringLiteral("Your child’s device has no camera."));
        fixture.player->setRelayDevice(kPc, false);
    }

    void stageTexts_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("text");
        QTest::newRow("calling") << "calling" << 0 << "Calling Minh’s device…";
        QTest::newRow("connecting") << "connecting" << 0 << "Connecting to Minh’s device…";
        QTest::newRow("waiting") << "waitingVideo" << 0 << "Connected, waiting for the camera picture…";
        QTest::newRow("retried") << "calling" << 1 << "Video is slow, reconnecting…\nCalling Minh’s device…";
    }

    void stageTexts()
    {
        QFETCH(QString, stage);
        QFETCH(int, retries);
        QFETCH(QString, text);
        QCOMPARE(cameraStageText(stage, retries, QStringLiteral("Minh")), text);
    }

    void outcomeTexts_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("text");
        QTest::newRow("limit") << "limit" << "The camera turned off after 30 minutes. Tap “View again” to keep watching.";
        QTest::newRow("network") << "network" << "The two devices couldn’t connect over the network. Try again, or switch to another network.";
        QTest::newRow("noVideo") << "noVideo" << "Connected, but your child’s camera isn’t sending video. Another app may be using the camera.";
        QTest::newRow("device") << "device" << "Camera turned off.";
        QTest::newRow("none") << "" << "Camera turned off.";
    }

    void outcomeTexts()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, text);
        QCOMPARE(cameraOutcomeText(outcome.isEmpty() ? std::nullopt : std::optional<QString>(outcome)), text);
    }

    // Closing the screen mid-start: one "end" for the session, no change
    // after, and the media layer's objects all go.
    void teardownMidStart()
    {
        // What earlier rows retire only goes down meanwhile.
        const int before = webrtc::MediaEngine::liveObjectCount();
        auto *screen = new CameraScreen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen->show();
        QPointer<CameraSession> session = screen->session();
        QTRY_VERIFY(session->sid().has_value());
        const QString sid = *session->sid();
        int changes = 0;
        connect(session, &CameraSession::changed, this, [&] { ++changes; });
        delete screen;
        QTest::qWait(1500);
        QCOMPARE(changes, 0);
        QCOMPARE(endsFor(sid), 1);
        QTRY_VERIFY_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount() <= before, TLM_CONDITION_WAIT_MS);
    }

    // Headless Chromium as the child: its camera's picture, the "cam" channel both ways.
    void browserChild()
    {
        if (browser::BrowserPeer::executable().isEmpty())
            TLM_SKIP_WITHOUT_TOOL("Chromium is not installed");
        BrowserLiveChild child(*fixture.player, kPc);
        if (!child.start())
            TLM_SKIP_WITHOUT_TOOL(child.failure());
        CameraSession session(*fixture.session, fixture.engine, fixture.device(kPc));
        session.start();
        QVERIFY2(waitForPicture(session, 30000),
                 qPrintable(QStringLiteral("page: %1, offers %2, %3").arg(child.connectionState()).arg(child.offers()).arg(toString(session.phase()))));
        QCOMPARE(toString(session.phase()), toString(CamPhase::connected));
        QVERIFY(session.renderer()->videoWidth() > 0);
        QTRY_VERIFY(session.channel() && session.channel()->state() == webrtc::DataChannelState::Open);
        session.setListening(true);
        QTRY_VERIFY(child.texts(QStringLiteral("cam")).contains(QStringLiteral(R"({"audio":true})")));
        child.sendText(QStringLiteral("cam"), QStringLiteral(R"({"cameras":2,"facing":"front","audio":true})"));
        QTRY_COMPARE(session.cameraCount(), 2);
        QCOMPARE(session.facing(), QStringLiteral("front"));
        QVERIFY(session.listening());
        const QString sid = *session.sid();
        tlmtest::runTask(session.end());
        QCOMPARE(toString(session.phase()), toString(CamPhase::ended));
        QTRY_COMPARE(endsFor(sid), 1);
    }

    // The status card's "Camera" opens the screen as a full page.
    void cardAction()
    {
        registerCameraAndTalk([this]() -> webrtc::MediaEngine & { return fixture.engine; });
        const QList<RegisteredDeviceCardAction> actions = deviceCardActions(*fixture.session, fixture.device(kPc));
        const auto it = std::find_if(actions.begin(), actions.end(),
                                     [](const RegisteredDeviceCardAction &a) { return a.action.name == "statusCard.camera"; });
        QVERIFY(it != actions.end());
        QCOMPARE(it->order, 8);
        QCOMPARE(it->action.label, QStringLiteral("Camera"));
        fixture.root->show();
        it->action.run(fixture.root.get());
        QTRY_VERIFY(fixture.root->findChild<CameraScreen *>());
        auto *screen = fixture.root->findChild<CameraScreen *>();
        QVERIFY(waitForPicture(*screen->session()));
        screen->close();
        QTRY_VERIFY(!fixture.root->findChild<CameraScreen *>());
        // A lite program without "camera" in its features shows none.
        ChildDevice lite = fixture.device(kPc);
        lite.status.agentVersion = QStringLiteral("3.8.2-lite");
        lite.status.features.clear();
        QVERIFY(!supportsCamera(lite));
    }

private:
    // The child peer of the session's current sid (a late "started" of an
    // earlier test's start can belong to another).
    peer::ChildPeer *childOf(const CameraSession &session) const
    {
        const LiveSessionPlayer::Session *s = session.sid() ? fixture.player->session(*session.sid()) : nullptr;
        return s ? s->child.data() : nullptr;
    }

    // The parent's "end" frames for the sid.
    int endsFor(const QString &sid) const
    {
        int ends = 0;
        for (const QJsonObject &f : fixture.parentFrames("end"))
            ends += f.value("sid").toString() == sid;
        return ends;
    }

    LiveFixture fixture;
};

QTEST_MAIN(TestLiveCamera)
#include "tst_camera.moc"
