// Screenshots of the camera screen and the talk panel under the theme (not
// a test; run under Xvfb with TLM_SCREENSHOT_DIR set).
#include "app/family/device_chat_screen.h"
#include "app/kit/language_choice.h"
#include "app/kit/root_application.h"
#include "app/live/camera_screen.h"
#include "app/live/camera_session.h"
#include "app/live/camera_talk_registration.h"
#include "app/live/live_destinations.h"
#include "app/live/talk_panel.h"
#include "app/live/talk_session.h"
#include "tests/live/live_fixture.h"
#include "tests/support/peer/child_camera.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace {

void shoot(LiveFixture &f, const QString &name, int settle = 900)
{
    QTest::qWait(settle);
    tlmtest::saveScreenshot(f.root->window(), name);
}

CameraScreen *open(LiveFixture &f, const ChildDevice &device, const CameraTimings &timings = {})
{
    auto *screen = new CameraScreen(*f.session, f.engine, device, nullptr, timings);
    openFullPage(screen, f.root.get());
    return screen;
}

void click(QWidget *screen, const char *name)
{
    if (auto *b = screen->findChild<QAbstractButton *>(QLatin1String(name)))
        b->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LiveFixture f;
    if (!f.isValid())
        return 1;
    registerCameraAndTalk([&f]() -> webrtc::MediaEngine & { return f.engine; });
    f.root->resize(1000, 760);
    f.root->show();
    const QString phone = QStringLiteral("dev-phone-lan");
    const QString pc = QStringLiteral("dev-pc-minh");

    // Live on the phone: listening, talking through its speaker, the volume row.
    peer::CameraChildOptions two;
    two.cameras = 2;
    f.player->setCameraChild(two);
    CameraScreen *live = open(f, f.device(phone));
    (void)QTest::qWaitFor([&] { return live->session()->firstFrameSeen(); }, 20000);
    (void)QTest::qWaitFor([&] { return live->session()->phase() == CamPhase::connected; }, 20000);
    QTest::qWait(500);
    click(live, "camera.listen");
    (void)QTest::qWaitFor([&] { return live->session()->listening(); }, 20000);
    click(live, "camera.talk");
    (void)QTest::qWaitFor([&] { return live->session()->speaking(); }, 20000);
    shoot(f, QStringLiteral("camera-live"));
    live->close();
    QTest::qWait(500);

    // Connected, but no picture comes: "noVideo" after the retry.
    peer::CameraChildOptions dark;
    dark.sendVideo = false;
    f.player->setCameraChild(dark);
    CameraTimings quick;
    quick.scale = 0.1;
    CameraScreen *stopped = open(f, f.device(pc), quick);
    (void)QTest::qWaitFor([&] { return stopped->session()->phase() == CamPhase::failed; }, 20000);
    shoot(f, QStringLiteral("camera-noVideo"));
    stopped->close();
    f.player->setCameraChild({});
    QTest::qWait(500);

    // The chat's talk panel: speaking, with the child's microphone on.
    auto *chat = openDeviceChat(*f.session, pc, f.root.get());
    QTest::qWait(300);
    click(chat, "chat.talkButton");
    auto *talk = chat->findChild<TalkSession *>();
    (void)QTest::qWaitFor([&] { return talk && talk->speaking(); }, 20000);
    if (talk && talk->sid()) {
        if (const LiveSessionPlayer::Session *s = f.player->session(*talk->sid()))
            if (auto *child = s->child ? s->child->findChild<peer::TalkChild *>() : nullptr)
                (void)QTest::qWaitFor([&] { return child->sayMic(true); }, 20000);
    }
    (void)QTest::qWaitFor([&] { return talk && talk->childMicOn(); }, 20000);
    shoot(f, QStringLiteral("talk-speaking"));
    chat->close();
    QTest::qWait(500);

    // Arabic, right to left: the camera live.
    chooseLanguage(QStringLiteral("ar"));
    QTest::qWait(300);
    CameraScreen *arabic = open(f, f.device(phone));
    (void)QTest::qWaitFor([&] { return arabic->session()->firstFrameSeen(); }, 20000);
    QTest::qWait(500);
    click(arabic, "camera.listen");
    (void)QTest::qWaitFor([&] { return arabic->session()->listening(); }, 20000);
    click(arabic, "camera.talk");
    (void)QTest::qWaitFor([&] { return arabic->session()->speaking(); }, 20000);
    shoot(f, QStringLiteral("camera-arabic"));
    arabic->close();
    QTest::qWait(500);
    return 0;
}
