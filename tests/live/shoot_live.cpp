// Screenshots of the remote-control screen and the session history under
// the theme (not a test; run under Xvfb with TLM_SCREENSHOT_DIR set).
#include "app/kit/language_choice.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/root_application.h"
#include "app/live/live_destinations.h"
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/session_history_screen.h"
#include "platform/webrtc/data_channel.h"
#include "tests/live/live_fixture.h"
#include "tests/support/browser/browser_live_child.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <QtEndian>

namespace {

void settle(int ms = 800)
{
    QTest::qWait(ms);
}

RemoteControlScreen *open(LiveFixture &f, const ChildDevice &device)
{
    auto *screen = new RemoteControlScreen(*f.session, f.engine, device);
    screen->setFullScreenSwitch([](bool) {});
    openFullPage(screen, f.root.get());
    return screen;
}

void shoot(LiveFixture &f, const QString &name)
{
    settle();
    tlmtest::saveScreenshot(f.root->window(), name);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LiveFixture f;
    if (!f.isValid())
        return 1;
    f.root->resize(1100, 760);
    f.root->show();
    const QString pc = QStringLiteral("dev-pc-minh");
    f.player->setCtlOnOpen(pc, {QStringLiteral(R"({"t":"screens","list":[{"id":"1","name":"Main"},{"id":"2","name":"Second"}],"current":"1"})")});

    // Windows, connected: the shortcut panel and typing row, "Ctrl" and "Win" held.
    RemoteControlScreen *windows = open(f, f.device(pc));
    (void)waitForPhase(*windows->session(), RcPhase::connected);
    windows->session()->heldModifiers().set({QStringLiteral("ctrl"), QStringLiteral("meta")});
    shoot(f, QStringLiteral("windows-connected"));
    windows->setFullScreenOnScreen(true);
    shoot(f, QStringLiteral("full-screen"));
    windows->setFullScreenOnScreen(false);
    // Restarting the computer: it never comes back here.
    f.player->setBootStarts(-1);
    windows->session()->restartChildComputer();
    (void)QTest::qWaitFor([&] { return windows->session()->phase() != RcPhase::connected; }, 20000);
    shoot(f, QStringLiteral("status-restarting"));
    windows->close();
    f.player->setBootStarts(3);
    settle(300);

    // A Mac without screen recording: the banner.
    ChildDevice mac = f.device(pc);
    mac.platform = DevicePlatform::macos;
    f.player->setCtlOnOpen(pc, {QStringLiteral(R"({"t":"perm","screen":false,"ax":true})")});
    RemoteControlScreen *macScreen = open(f, mac);
    (void)waitForPhase(*macScreen->session(), RcPhase::connected);
    shoot(f, QStringLiteral("mac-banner"));
    macScreen->close();
    settle(300);

    // Android: relayed pictures, the action row and the screen-off badge.
    const QString phone = QStringLiteral("dev-phone-lan");
    f.player->setRelayPictureIntervalMs(300);
    RemoteControlScreen *android = open(f, f.device(phone));
    (void)waitForPhase(*android->session(), RcPhase::connected);
    f.player->sendSignal(*android->session()->sid(), QJsonObject{{"lite", 1}, {"op", "st"}, {"screen", "off"}});
    shoot(f, QStringLiteral("android-screen-off"));
    f.player->sendSignal(*android->session()->sid(), QJsonObject{{"lite", 1}, {"op", "err"}, {"code", "noA11y"}});
    shoot(f, QStringLiteral("status-noA11y"));
    android->close();
    settle(300);

    // Waiting for the computer: "started" but no "ready".
    f.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
    RemoteControlScreen *waiting = open(f, f.device(pc));
    (void)QTest::qWaitFor([&] { return !f.parentFrames(QStringLiteral("start")).isEmpty(); }, 20000);
    (void)f.push(QJsonObject{{"t", "rc"}, {"op", "started"}, {"deviceId", pc}, {"sid", "shot"}, {"ice", QJsonArray{}}});
    shoot(f, QStringLiteral("status-waiting"));
    waiting->close();
    f.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
    settle(300);

    // The history.
    f.player->setRecords(pc, QJsonArray{
        QJsonObject{{"id", "1"}, {"parentName", "Mum"}, {"startedAt", "2026-12-30T18:02:00Z"}, {"connectedAt", "2026-12-30T18:02:03Z"},
                    {"endedAt", "2026-12-30T18:47:10Z"}, {"kind", QJsonValue()},
                    {"files", QJsonArray{QJsonObject{{"dir", "toParent"}, {"name", "homework.pdf"}, {"size", 248000}}}}},
        QJsonObject{{"id", "2"}, {"parentName", QJsonValue()}, {"parentEmail", "dad@example.com"}, {"startedAt", "2026-12-31T08:15:00Z"},
                    {"connectedAt", QJsonValue()}, {"endedAt", "2026-12-31T08:15:40Z"}, {"kind", "camera"}},
        QJsonObject{{"id", "3"}, {"parentName", "Mum"}, {"startedAt", "2026-12-31T11:40:00Z"}, {"kind", "talk"}},
    });
    auto *history = new SessionHistoryScreen(*f.session, f.device(pc));
    openAdaptiveScreen(history, f.root.get());
    shoot(f, QStringLiteral("history"));
    history->close();
    settle(300);

    // The secure desktop: the lock note over a picture of the "frames" channel.
    f.player->setCtlOnOpen(pc, {});
    RemoteControlScreen *locked = open(f, f.device(pc));
    (void)waitForPhase(*locked->session(), RcPhase::connected);
    if (peer::ChildPeer *child = f.player->lastChild()) {
        webrtc::DataChannel *frames = child->openChannel(QStringLiteral("frames"));
        (void)QTest::qWaitFor([&] { return frames->state() == webrtc::DataChannelState::Open && child->channel(QStringLiteral("ctl")); }, 20000);
        child->channel(QStringLiteral("ctl"))->sendText(QStringLiteral(R"({"t":"desk","name":"Winlogon"})"));
        QByteArray header(12, '\0');
        qToLittleEndian<quint32>(1, header.data());
        qToLittleEndian<quint16>(0, header.data() + 4);
        qToLittleEndian<quint16>(1, header.data() + 6);
        qToLittleEndian<quint16>(640, header.data() + 8);
        qToLittleEndian<quint16>(400, header.data() + 10);
        frames->sendBinary(header + jpegOf(QColor(24, 60, 110), QSize(640, 400)));
    }
    shoot(f, QStringLiteral("secure-desktop"));
    locked->close();
    settle(300);

    // Headless Chromium as the child's computer: its drawn desktop.
    if (!browser::BrowserPeer::executable().isEmpty()) {
        BrowserLiveChild browserChild(*f.player, pc);
        if (browserChild.start()) {
            RemoteControlScreen *fromBrowser = open(f, f.device(pc));
            (void)waitForPhase(*fromBrowser->session(), RcPhase::connected, 30000);
            (void)QTest::qWaitFor([&] { return fromBrowser->session()->videoSize() == QSizeF(1280, 720); }, 20000);
            shoot(f, QStringLiteral("browser-child"));
            fromBrowser->close();
            settle(300);
        }
    }

    // Arabic, right to left.
    chooseLanguage(QStringLiteral("ar"));
    settle(300);
    RemoteControlScreen *arabic = open(f, f.device(pc));
    (void)waitForPhase(*arabic->session(), RcPhase::connected);
    shoot(f, QStringLiteral("windows-arabic"));
    arabic->close();
    settle(300);
    return 0;
}
