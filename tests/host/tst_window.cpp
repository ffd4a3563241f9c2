/*
 * Runs EngineHostWindow with a test application loaded from a library, from creation through the
 * first frame and channel calls to closing. Each test builds its own window system and host, calls
 * createWindow, and then lets the event loop run, because showing, resizing and replies arrive
 * later; hence the many QTRY checks. Only forceWindowToFront uses the fake window system, which
 * records the requests made to it and can refuse activation.
 */
#include "engine/method_channel.h"
#include "host/engine_host_window.h"
#include "host/host_plugins.h"
#include "platform/window/fake_window_system.h"
#include "platform/window/qt_window_system.h"

#include <QApplication>
#include <QTimer>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// TLM_TEST_APP must be a string literal set by the build. The entry name is left empty, and the
// tests rely on the application starting that way.
EngineProject testProject(QStringList arguments = {})
{
    return EngineProject{QStringLiteral(TLM_TEST_APP), QString(), std::move(arguments)};
}

// Calls the host from the application's side of the channel and waits for the answer. An empty
// optional means that no reply came within 20 seconds, which callers check before they look at the
// result's kind.
std::optional<MethodResult> callWindowChannel(EngineHostWindow &window, const QString &method,
                                              const EncodableValue &arguments = {})
{
    MethodChannel app(QStringLiteral("tlm/window"), window.viewController()->engine()->messenger());
    std::optional<MethodResult> result;
    app.invokeMethod(method, arguments, nullptr, [&result](const MethodResult &r) { result = r; });
    // qWaitFor keeps processing events while it waits, so a reply that needs the event loop can
    // still arrive.
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 20000))
        return std::nullopt;
    return result;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsHiddenAndShowsWithTheFirstFrame()
    {
        QtWindowSystem windows;
        // The second argument contains a blank to show that it arrives as one argument and is not
        // split.
        EngineHostWindow host(testProject({QStringLiteral("--root-after-ms=150"), QStringLiteral("two words")}), windows);
        QVERIFY(host.createWindow(QStringLiteral("Tarnevolt Lumenfold"), QPoint(83, 44), QSize(700, 500)));
        QCOMPARE(host.window()->windowTitle(), QStringLiteral("Tarnevolt Lumenfold"));
        QCOMPARE(host.window()->size(), QSize(700, 500));
        QCOMPARE(host.viewController()->arguments(),
                 (QStringList{QStringLiteral("--root-after-ms=150"), QStringLiteral("two words")}));
        // 60 ms is well inside the 150 ms by which the application delays its root, so the window
        // must still be hidden here. A wait close to 150 ms would make the check depend on timing.
        QTest::qWait(60);
        QVERIFY(!host.window()->isVisible());
        QTRY_VERIFY(host.window()->isVisible());
        QVERIFY(!host.window()->isMinimized() && !host.window()->isMaximized());
        auto *root = host.window()->findChild<QWidget *>(QStringLiteral("testRoot"));
        QVERIFY(root);
        // The root follows the client area at first show and again after the resize below, without
        // any call from the test.
        QTRY_COMPARE(root->size(), host.clientArea().size());
        host.window()->resize(900, 650);
        QTRY_COMPARE(root->size(), QSize(900, 650));
    }

    void staysHiddenWhileThereIsNothingToDraw()
    {
        QtWindowSystem windows;
        EngineHostWindow host(testProject({QStringLiteral("--no-root")}), windows);
        QVERIFY(host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        // Something that must not happen can't be waited for with QTRY, so the test gives it a
        // fixed 100 ms.
        QTest::qWait(100);
        QVERIFY(!host.window()->isVisible());
    }

    void pluginsRegisteredInOrder()
    {
        QtWindowSystem windows;
        EngineHostWindow host(testProject(), windows);
        QVERIFY(host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        // The lists are compared element by element, so a plugin added, dropped or moved in the
        // host needs the same change here.
        const QStringList expected{"tlm.audio_playback", "tlm.cloud_app_core", "tlm.cloud_sign_in", "tlm.webrtc",
                                   "tlm.geolocation", "tlm.local_auth", "tlm.url_launcher", "tlm.share"};
        QCOMPARE(host.viewController()->engine()->registeredPlugins(), expected);
        QVERIFY(host.viewController()->engine()->messenger().hasMessageHandler(QStringLiteral("tlm/window")));
    }

    void missingApplicationFailsTheWindow_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("entry");
        // Two different failures: the library can't be found, or it loads but lacks the named
        // entry. Both must end in the same message and the same state.
        QTest::newRow("no such library") << QStringLiteral("no/such/libapp.so") << QString();
        QTest::newRow("library without the entry") << QStringLiteral(TLM_TEST_APP) << QStringLiteral("noSuchEntry");
    }

    void missingApplicationFailsTheWindow()
    {
        QFETCH(QString, library);
        QFETCH(QString, entry);
        QtWindowSystem windows;
        EngineHostWindow host(EngineProject{library, entry, {}}, windows);
        // Has to come before createWindow. It also makes the message compulsory: Qt Test fails the
        // case if it never appears.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("the application could not be started")));
        QVERIFY(!host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        // The view controller outlives the failed start and only its engine is null, so code that
        // uses engine() after a failure must check it.
        QVERIFY(!host.viewController()->engine());
    }

    void bringToFrontRaisesTheWindow()
    {
        QtWindowSystem windows;
        EngineHostWindow host(testProject(), windows);
        QVERIFY(host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        QTRY_VERIFY(host.window()->isVisible());
        // Takes the activation away first; otherwise the host could already be active and the test
        // would pass without any raising.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);

        // The method takes no arguments; a map sent along must not turn the call into an error.
        const auto result = callWindowChannel(host, QStringLiteral("bringToFront"), EncodableMap{{"ignored", 1}});
        QVERIFY(result);
        QCOMPARE(result->kind, MethodResult::Kind::Success);
        QVERIFY(result->value.isNull());
        QTRY_COMPARE(QApplication::activeWindow(), host.window());
        // Being the active window is not enough, since key presses go to the widget with focus, so
        // the view must have it as well.
        QTRY_VERIFY(host.viewController()->view()->hasFocus());
    }

    // A change of the desktop's fonts reaches the application as
    // "fontsChange" on "tlm/system"; the window's own font changes do not.
    void systemFontChangeReloadsTheAppFonts()
    {
        QtWindowSystem windows;
        EngineHostWindow host(testProject(), windows);
        QVERIFY(host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        QTRY_VERIFY(host.window()->isVisible());
        QStringList calls;
        MethodChannel app(QStringLiteral("tlm/system"), host.viewController()->engine()->messenger());
        // Takes the application's place on this channel and notes each method name in the order of
        // arrival.
        app.setMethodCallHandler([&calls](const MethodCall &call, MethodReply reply) {
            calls << call.method;
            reply.success();
        });
        // sendEvent delivers at once, so both events are handled before the loop runs. Two events
        // go in and exactly one "fontsChange" is expected.
        QEvent fonts(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(host.window(), &fonts);
        QEvent theme(QEvent::ThemeChange);
        QCoreApplication::sendEvent(host.window(), &theme);
        QTRY_COMPARE(calls, QStringList{QStringLiteral("fontsChange")});
    }

    void otherMethodsAreNotImplemented_data()
    {
        QTest::addColumn<QString>("method");
        // Method names match exactly, including case: only "bringToFront" is known.
        QTest::newRow("other letter case") << QStringLiteral("bringtofront");
        QTest::newRow("capitalised") << QStringLiteral("BringToFront");
        QTest::newRow("other method") << QStringLiteral("close");
        QTest::newRow("empty name") << QString();
    }

    void otherMethodsAreNotImplemented()
    {
        QFETCH(QString, method);
        QtWindowSystem windows;
        EngineHostWindow host(testProject(), windows);
        QVERIFY(host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        const auto result = callWindowChannel(host, method);
        // An unknown method still gets an answer. Without one the caller would wait out the 20
        // seconds and fail here.
        QVERIFY(result);
        QCOMPARE(result->kind, MethodResult::Kind::NotImplemented);
    }

    void closingReleasesChannelThenEngineAndEndsTheLoop()
    {
        QtWindowSystem windows;
        EngineHostWindow host(testProject(), windows);
        QVERIFY(host.createWindow(QStringLiteral("t"), QPoint(0, 0), QSize(400, 300)));
        QTRY_VERIFY(host.window()->isVisible());
        Engine *engine = host.viewController()->engine();
        // Three states: empty if shuttingDown was never emitted, true if the window channel still
        // had its handler then, false if it was released first. A plain bool could not tell the
        // first from the last.
        std::optional<bool> channelOpenAtShutdown;
        connect(engine, &Engine::shuttingDown, this, [&channelOpenAtShutdown, engine] {
            channelOpenAtShutdown = engine->messenger().hasMessageHandler(QStringLiteral("tlm/window"));
        });
        host.setQuitWhenClosed(true);
        // The zero timer fires only once exec() is running, so the close happens inside the loop
        // that it has to end.
        QTimer::singleShot(0, host.window(), [&host] { host.window()->close(); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(channelOpenAtShutdown, std::optional<bool>(false));
        // The host object itself survives the close, but its controller is gone and its handle
        // reads 0.
        QVERIFY(!host.viewController());
        QCOMPARE(host.windowHandle(), WindowHandle(0));
    }

    void forceWindowToFront_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("inFront");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("minimised: restored and raised")
            << true << true << false << false << QStringList{"restore 7", "raiseAndActivate 7"};
        QTest::newRow("hidden: shown and raised") << false << false << false << false
                                                  << QStringList{"show 7", "raiseAndActivate 7"};
        QTest::newRow("already in front: nothing") << false << true << true << false << QStringList{};
        // Both attempts fail, so the log shows two raises and then the request for attention. A
        // refusal is not retried beyond that.
        QTest::newRow("refused twice: asks for attention")
            << false << true << false << true
            << QStringList{"raiseAndActivate 7", "raiseAndActivate 7", "requestAttention 7"};
    }

    void forceWindowToFront()
    {
        QFETCH(bool, minimised);
        QFETCH(bool, visible);
        QFETCH(bool, inFront);
        QFETCH(bool, refused);
        QFETCH(QStringList, expected);
        // createWindow is never called here: handle 7 exists only in the fake, and 8 is the other
        // window that holds the foreground.
        FakeWindowSystem windows;
        windows.windows[7].minimised = minimised;
        windows.windows[7].visible = visible;
        windows.windows[8] = {};
        windows.foreground = inFront ? 7 : 8;
        windows.refuseActivation = refused;
        EngineHostWindow host(testProject(), windows);
        host.forceWindowToFront(7);
        // Waits because the later steps need not have happened when forceWindowToFront returns.
        QTRY_COMPARE(windows.log, expected);
        QTest::qWait(350); // nothing more follows
        QCOMPARE(windows.log, expected);
        // Only the refused row may leave the attention mark set.
        QCOMPARE(windows.windows[7].wantsAttention, refused);
        // Holds for every row, the refused one included: the window ends up visible and not
        // minimised even if it can't be activated.
        QVERIFY(windows.windows[7].visible && !windows.windows[7].minimised);
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
