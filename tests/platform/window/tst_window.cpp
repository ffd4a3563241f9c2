/*
 * Drives setWindowFullScreen against an in-memory window system and setFullScreenQuietly against a
 * real QWidget. fakeWithWindow builds the starting state, and a test keeps one FullScreenSaved
 * across its calls, because that record links entering to leaving: it holds the window while full
 * screen and 0 otherwise. Where a switch must do nothing, the tests compare the fake's log before
 * and after.
 */
#include "platform/window/fake_window_system.h"
#include "platform/window/full_screen.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

constexpr WindowHandle kWindow = 5;
const QRect kPlacement(100, 120, 800, 600);
// Starts at x = 1920 rather than 0, so a switch that used only the monitor's size would miss the
// expected geometry.
const QRect kSecondMonitor(1920, 0, 2560, 1440);

// Returned by value, so each test changes its own system. The stays-on-top flag makes leaving
// prove that the window's own flags come back, not just a default set.
FakeWindowSystem fakeWithWindow(bool maximised)
{
    FakeWindowSystem windows;
    FakeWindowSystem::Window &w = windows.windows[kWindow];
    w.flags = Qt::Window | Qt::WindowStaysOnTopHint;
    w.normalGeometry = kPlacement;
    w.maximised = maximised;
    w.geometry = maximised ? kSecondMonitor : kPlacement;
    w.monitor = kSecondMonitor;
    windows.foreground = kWindow;
    return windows;
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterCoversTheMonitorLeaveRestores_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal window") << false;
        QTest::newRow("maximised window") << true;
    }

    void enterCoversTheMonitorLeaveRestores()
    {
        QFETCH(bool, maximised);
        FakeWindowSystem windows = fakeWithWindow(maximised);
        FullScreenSaved saved;

        setWindowFullScreen(windows, saved, true);
        // A reference, so the same w also shows the state after the second switch below.
        const FakeWindowSystem::Window &w = windows.windows[kWindow];
        QCOMPARE(saved.window, kWindow);
        QCOMPARE(w.flags, Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
        QCOMPARE(w.geometry, kSecondMonitor);
        // In the maximised row the geometry equals the monitor from the start, so there the flags
        // and this check are what show that the switch happened.
        QVERIFY(!w.maximised);

        setWindowFullScreen(windows, saved, false);
        QCOMPARE(saved.window, WindowHandle(0));
        QCOMPARE(w.flags, Qt::Window | Qt::WindowStaysOnTopHint);
        QCOMPARE(w.maximised, maximised);
        QCOMPARE(w.normalGeometry, kPlacement);
        if (!maximised)
            QCOMPARE(w.geometry, kPlacement);
    }

    void repeatedSwitchesChangeNothing()
    {
        FakeWindowSystem windows = fakeWithWindow(false);
        FullScreenSaved saved;
        // Leaving without having entered: saved.window is still 0, so there is nothing to restore.
        setWindowFullScreen(windows, saved, false);
        QVERIFY(windows.log.isEmpty());
        setWindowFullScreen(windows, saved, true);
        const QStringList afterEnter = windows.log;
        // A second enter that saved again would replace the original flags with the frameless
        // ones.
        setWindowFullScreen(windows, saved, true);
        QCOMPARE(windows.log, afterEnter);
        setWindowFullScreen(windows, saved, false);
        const QStringList afterLeave = windows.log;
        setWindowFullScreen(windows, saved, false);
        QCOMPARE(windows.log, afterLeave);
    }

    void actsOnTheRootOfTheForegroundWindow()
    {
        FakeWindowSystem windows = fakeWithWindow(false);
        // Indexing adds window 9, which has a root but no monitor of its own; the switch succeeds
        // only by going to the root.
        windows.windows[9].root = kWindow;
        windows.foreground = 9;
        FullScreenSaved saved;
        setWindowFullScreen(windows, saved, true);
        QCOMPARE(saved.window, kWindow);
        QCOMPARE(windows.windows[kWindow].geometry, kSecondMonitor);
    }

    void nothingToSwitch_data()
    {
        QTest::addColumn<bool>("noForeground");
        QTest::addColumn<bool>("noMonitor");
        QTest::newRow("no window in front") << true << false;
        QTest::newRow("no monitor for the window") << false << true;
    }

    void nothingToSwitch()
    {
        QFETCH(bool, noForeground);
        QFETCH(bool, noMonitor);
        FakeWindowSystem windows = fakeWithWindow(false);
        if (noForeground)
            windows.foreground = 0;
        if (noMonitor)
            windows.windows[kWindow].monitor.reset();
        FullScreenSaved saved;
        setWindowFullScreen(windows, saved, true);
        QCOMPARE(saved.window, WindowHandle(0));
        QVERIFY(windows.log.isEmpty());
        // Leaving after an enter that found nothing must be a no-op as well.
        setWindowFullScreen(windows, saved, false);
        QVERIFY(windows.log.isEmpty());
    }

    void realWindowRoundTrip_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal window") << false;
        QTest::newRow("maximised window") << true;
    }

    void realWindowRoundTrip()
    {
        QFETCH(bool, maximised);
        QWidget window;
        window.setGeometry(40, 50, 300, 200);
        if (maximised)
            window.showMaximized();
        else
            window.show();
        // setFullScreenQuietly takes no window argument, so the test first waits until its own
        // window is the active one.
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QTRY_COMPARE(window.isMaximized(), maximised);
        const Qt::WindowFlags flags = window.windowFlags();

        setFullScreenQuietly(true);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QTRY_COMPARE(window.geometry(), window.screen()->geometry());
        // Qt hides a widget when its window flags change, so being visible again has to be
        // checked.
        QVERIFY(window.isVisible());

        setFullScreenQuietly(false);
        QCOMPARE(window.windowFlags(), flags);
        QTRY_COMPARE(window.isMaximized(), maximised);
        // While maximised, geometry() is the maximised area; the placement to return to is in
        // normalGeometry().
        QCOMPARE(maximised ? window.normalGeometry() : window.geometry(), QRect(40, 50, 300, 200));
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
