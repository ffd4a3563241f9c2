// Remote view and control with headless Chromium as the child's computer,
// behind the family double's live-session player: the session connects and
// shows the browser's desktop picture, the parent's input arrives on the
// browser's channels, its "ctl" messages reach the screen, a connection the
// browser closes reconnects, and closing the screen ends the session.
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_view.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/video_renderer.h"
#include "tests/live/live_fixture.h"
#include "tests/support/browser/browser_live_child.h"
#include "tests/support/required_tools.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

QList<QJsonObject> parseAll(const QStringList &texts)
{
    QList<QJsonObject> out;
    for (const QString &t : texts)
        out << QJsonDocument::fromJson(t.toUtf8()).object();
    return out;
}

QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestLiveBrowser : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (browser::BrowserPeer::executable().isEmpty())
            TLM_SKIP_WITHOUT_TOOL("Chromium is not installed");
        QVERIFY(fixture.isValid());
        baseline = webrtc::MediaEngine::liveObjectCount();
        child = std::make_unique<BrowserLiveChild>(*fixture.player, kPc);
        QVERIFY2(child->start(), qPrintable(child->failure()));
    }

    void cleanupTestCase()
    {
        screen.reset();
        child.reset();
    }

    // Connect and picture: the browser's 1280 x 720 desktop shows, the
    // video size comes from the renderer, the timing lines are in order.
    void connectsAndShowsThePicture()
    {
        TimingLog log;
        screen = std::make_unique<RemoteControlScreen>(*fixture.session, fixture.engine, fixture.device(kPc));
        screen->resize(1000, 760);
        screen->show();
        QVERIFY(waitForPhase(*screen->session(), RcPhase::connected, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(screen->session()->videoSize().has_value(), TLM_CONDITION_WAIT_MS);
        // The browser may start smaller while its bandwidth estimate grows.
        QTRY_COMPARE_WITH_TIMEOUT(screen->session()->videoSize()->toSize(), QSize(1280, 720), TLM_CONDITION_WAIT_MS);
        QCOMPARE(screen->session()->renderer()->videoSize(), QSize(1280, 720));
        QTRY_COMPARE_WITH_TIMEOUT(child->connectionState(), QStringLiteral("connected"), TLM_CONDITION_WAIT_MS);
        QCOMPARE(child->offers(), 1);
        QTRY_VERIFY(TimingLog::events().contains(QStringLiteral("firstFrame")));
        QCOMPARE(TimingLog::events().mid(0, 4), (QStringList{"start", "started", "ready", "answer"}));
        QVERIFY(TimingLog::events().contains(QStringLiteral("p2p")));
        // The picture is on the screen: the view's centre is the desktop's blue.
        auto *view = screen->findChild<RemoteView *>(QStringLiteral("remoteView"));
        QTRY_VERIFY_WITH_TIMEOUT(centreIsDesktopBlue(view), TLM_CONDITION_WAIT_MS);
    }

    // The parent's input as the browser receives it.
    void inputArrives()
    {
        QVERIFY(screen && screen->session()->phase() == RcPhase::connected);
        RemoteControlSession *remote = screen->session();
        QTRY_COMPARE(child->channelState(QStringLiteral("input")), QStringLiteral("open"));
        QTRY_COMPARE(child->channelState(QStringLiteral("move")), QStringLiteral("open"));
        QTRY_COMPARE(child->channelState(QStringLiteral("ctl")), QStringLiteral("open"));
        const qsizetype inputs = child->texts(QStringLiteral("input")).size();
        const qsizetype moves = child->texts(QStringLiteral("move")).size();
        remote->sendRemoteInput(PointerMove{0.5, 1.0 / 3});
        remote->sendRemoteInput(PointerButton{0, true, 0.25, 0.75, {"shift", "ctrl"}});
        remote->sendRemoteInput(WheelInput{0, 15});
        remote->sendRemoteInput(WheelInput{0, 12});
        QGuiApplication::clipboard()->setText(QStringLiteral("to the browser"));
        remote->pressPasteKey({QStringLiteral("ctrl")});
        remote->sendRemoteInput(TextInput{QStringLiteral("after the paste")});
        QTRY_COMPARE(child->texts(QStringLiteral("input")).size(), inputs + 4);
        QCOMPARE(parseAll(child->texts(QStringLiteral("move")).mid(moves)), parseAll({R"({"t":"m","x":0.5,"y":0.3333})"}));
        QCOMPARE(parseAll(child->texts(QStringLiteral("input")).mid(inputs)),
                 parseAll({R"({"t":"b","b":0,"down":true,"x":0.25,"y":0.75,"mods":["ctrl","shift"]})",
                           R"({"t":"w","dx":0,"dy":20})", R"({"t":"k","k":"v","mods":["ctrl"]})",
                           R"({"t":"txt","s":"after the paste"})"}));
        QCOMPARE(parseAll(child->texts(QStringLiteral("ctl"))), parseAll({R"({"t":"clip","text":"to the browser"})"}));
    }

    // The browser's "ctl" messages: two screens bring the screen menu, and
    // a choice goes back to the browser.
    void ctlFromTheBrowser()
    {
        QVERIFY(screen && screen->session()->phase() == RcPhase::connected);
        child->sendText(QStringLiteral("ctl"), QStringLiteral(R"({"t":"screens","list":[{"id":"a","name":"Left"},{"id":"b","name":"Right"}],"current":"a"})"));
        auto *menu = screen->findChild<QToolButton *>(QStringLiteral("remote.screen"));
        QTRY_VERIFY(menu->isVisible());
        menu->menu()->findChild<QAction *>(QStringLiteral("screen.b"))->trigger();
        QTRY_VERIFY(child->texts(QStringLiteral("ctl")).size() >= 2);
        QCOMPARE(parseAll(child->texts(QStringLiteral("ctl"))).last(), parse(R"({"t":"screen","id":"b"})"));
    }

    // The browser closes its connection: the session reconnects to a new
    // connection of the browser and shows its picture again.
    void reconnectsWhenTheBrowserCloses()
    {
        QVERIFY(screen && screen->session()->phase() == RcPhase::connected);
        RemoteControlSession *remote = screen->session();
        const int starts = fixture.parentFrames(QStringLiteral("start")).size();
        child->closeConnection();
        QTRY_VERIFY_WITH_TIMEOUT(remote->reconnectAttempts() == 1, TLM_CONDITION_WAIT_MS);
        QTRY_COMPARE(fixture.parentFrames(QStringLiteral("start")).size(), starts + 1);
        QVERIFY(waitForPhase(*remote, RcPhase::connected, 30000));
        QTRY_COMPARE_WITH_TIMEOUT(child->connectionState(), QStringLiteral("connected"), TLM_CONDITION_WAIT_MS);
        QCOMPARE(child->offers(), 1); // counted per session: the new one had one offer
        QTRY_VERIFY_WITH_TIMEOUT(remote->videoSize().has_value(), TLM_CONDITION_WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(remote->videoSize()->toSize(), QSize(1280, 720), TLM_CONDITION_WAIT_MS);
    }

    // Closing the screen: one "end", the browser's side closes, nothing of
    // the media layer is left.
    void closeEndsTheSession()
    {
        QVERIFY(screen && screen->session()->phase() == RcPhase::connected);
        const QString sid = *screen->session()->sid();
        const auto ends = [&] {
            int n = 0;
            for (const QJsonObject &f : fixture.parentFrames(QStringLiteral("end")))
                n += f.value("sid").toString() == sid;
            return n;
        };
        screen->close();
        screen.reset();
        QTRY_COMPARE(ends(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(child->channelState(QStringLiteral("input")) == QLatin1String("closed")
                                     || child->connectionState() == QLatin1String("closed")
                                     || child->connectionState() == QLatin1String("failed")
                                     || child->connectionState() == QLatin1String("disconnected"), TLM_CONDITION_WAIT_MS);
        QTest::qWait(300);
        QCOMPARE(ends(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(webrtc::MediaEngine::liveObjectCount(), baseline, TLM_CONDITION_WAIT_MS);
    }

private:
    static bool centreIsDesktopBlue(RemoteView *view)
    {
        view->repaint();
        const QRectF box = fittedPictureRect(view->size(), view->pictureSize());
        const QColor c = view->grab().toImage().pixelColor(QPointF(box.center().x(), box.top() + box.height() / 4).toPoint());
        // #1d4f7a after VP8: blue well above red.
        return c.blue() > 90 && c.blue() > c.red() + 40;
    }

    LiveFixture fixture;
    std::unique_ptr<BrowserLiveChild> child;
    std::unique_ptr<RemoteControlScreen> screen;
    int baseline = 0;
};

QTEST_MAIN(TestLiveBrowser)
#include "tst_browser.moc"
