#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/home/screenshots_tab_page.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/navigator.h"
#include "app/l10n/current_catalogue.h"
#include "app/reports/screenshot_hour_list.h"
#include "app/reports/screenshot_viewer.h"
#include "app/reports/screenshots_tab.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/family/screenshot_player.h"
#include "tests/support/screenshot.h"

#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <cmath>
#include <ctime>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

std::function<void(ServiceFamilyState &)> captureOn()
{
    return [](ServiceFamilyState &state) {
        QJsonObject pc = state.device(kPc);
        QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
        policy.insert(QStringLiteral("screenshots"), QJsonObject{{"enabled", true}, {"intervalSec", 300}, {"retentionDays", 7}});
        pc.insert(QStringLiteral("policy"), policy);
        state.setDevice(pc);
    };
}

// A key event as the keyboard sends it: press, repeat or release.
enum class KeyKind { press, repeat, release };

} // namespace

Q_DECLARE_METATYPE(KeyKind)

class TestReportsViewer : public QObject {
    Q_OBJECT
    ReportsFixture fx;
    std::unique_ptr<ScreenshotPlayer> shots;
    qint64 gestureNow = 0; // the viewer's gesture clock, advanced by drag()
    std::unique_ptr<Navigator> navigator;
    QPointer<HomeScreen> home;
    QPointingDevice *touchscreen = nullptr;

    // `count` screenshots of yesterday, five minutes apart from 08:00 (ids
    // from 1, oldest first; the viewer lists them newest first), on the
    // screenshots tab of the home screen as the app shows it.
    ScreenshotsTab *showDay(int count, QSize size = {800, 600})
    {
        shots.reset();
        navigator.reset();
        if (!fx.startWith(captureOn()))
            return nullptr;
        shots = std::make_unique<ScreenshotPlayer>(fx.service());
        shots->addShots(kPc, 1, QDateTime(QDate::currentDate().addDays(-1), QTime(8, 0)), count, 300);
        fx.session().store().selectDevice(kPc);
        navigator = std::make_unique<Navigator>();
        navigator->resize(size);
        home = new HomeScreen(fx.session());
        navigator->push(home);
        navigator->show();
        if (!QTest::qWaitForWindowExposed(navigator.get()))
            return nullptr;
        home->selectTab(int(HomeTab::screenshots));
        ScreenshotsTab *tab = nullptr;
        if (!waitFor([&] { return (tab = home->findChild<ScreenshotsTab *>()) != nullptr; }))
            return nullptr;
        tab->selectDay(QDate::currentDate().addDays(-1));
        if (!waitFor([&] { return tab->findChild<ScreenshotHourList *>() != nullptr; }))
            return nullptr;
        // The thumbnails the list asked for; the viewer's requests counted after them.
        auto *list = tab->findChild<ScreenshotHourList *>();
        if (!waitFor([&] { return !list->requested().isEmpty() && shots->imageOrder().size() == list->requested().size(); }))
            return nullptr;
        shots->clearRequests();
        return tab;
    }
    ScreenshotViewer *viewer() const { return navigator ? qobject_cast<ScreenshotViewer *>(navigator->top()) : nullptr; }
    // Opens the viewer over the tab at `index` of the newest-first list.
    ScreenshotViewer *open(int count, int index, QSize size = {800, 600})
    {
        ScreenshotsTab *tab = showDay(count, size);
        if (!tab)
            return nullptr;
        auto *list = tab->findChild<ScreenshotHourList *>();
        tab->openScreenshotViewer(list->hours().shots, index);
        // Shown and laid out over the whole page.
        if (!waitFor([&] { return viewer() && viewer()->isVisible() && pager()->size() == navigator->size(); }))
            return nullptr;
        return viewer();
    }
    QWidget *pager() const { return viewer()->findChild<QWidget *>(QStringLiteral("screenshotViewer.pager")); }
    // The screenshot id shown at index i (newest first, ids counted up from the oldest).
    static qint64 idAt(int count, int i) { return count - i; }
    bool settled() const { return waitFor([&] { return !viewer()->isPaging(); }); }
    // Exactly `asked` images were asked for, and no more come.
    bool idle(int asked) const
    {
        if (!waitFor([&] { return shots->imageOrder().size() == asked; }))
            return false;
        QTest::qWait(100);
        return shots->imageOrder().size() == asked;
    }

    void wheel(QWidget *target, QPoint at, int angleY)
    {
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }
    // A drag by dx with the mouse or a finger, slowly (under 300 px/s) or as a fling.
    void drag(QWidget *target, QPoint from, int dx, int dy, bool slow, bool touch)
    {
        const int steps = slow ? std::max(1, std::abs(dx) / 8) : 3;
        // The swipe's speed is measured on the test's clock: 50 ms a step
        // when slow, 8 ms when fast, however long the machine takes.
        if (viewer())
            viewer()->setGestureClock([this] { return gestureNow; });
        if (touch)
            QTest::touchEvent(target, touchscreen).press(0, from, target);
        else
            QTest::mousePress(target, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + QPoint(dx * i / steps, dy * i / steps);
            gestureNow += slow ? 50 : 8;
            if (touch)
                QTest::touchEvent(target, touchscreen).move(0, at, target);
            else
                QTest::mouseMove(target, at);
        }
        gestureNow += 8;
        const QPoint end = from + QPoint(dx, dy);
        if (touch)
            QTest::touchEvent(target, touchscreen).release(0, end, target);
        else
            QTest::mouseRelease(target, Qt::LeftButton, {}, end);
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("TZ", "UTC0");
        tzset();
        QVERIFY(fx.isValid());
        registerScreenshotsTab();
        applyAppTheme(Brightness::light); // the viewer's black page and white controls
        touchscreen = QTest::createTouchDevice();
    }
    void cleanup()
    {
        navigator.reset();
        shots.reset();
        fx.stop();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void tileTapOpensTheViewerOnThatShot()
    {
        ScreenshotsTab *tab = showDay(5);
        QVERIFY(tab);
        auto *list = tab->findChild<ScreenshotHourList *>();
        auto *canvas = list->findChild<QWidget *>(QStringLiteral("shotList.canvas"));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, list->tileRect(2).center().toPoint());
        QVERIFY(waitFor([&] { return viewer() != nullptr; }));
        QCOMPARE(viewer()->index(), 2);
        const QDateTime at(QDate::currentDate().addDays(-1), QTime(8, 10));
        QCOMPARE(viewer()->findChild<QLabel *>(QStringLiteral("screenshotViewer.title"))->text(),
                 formatClockTime(at) + QStringLiteral(" · 3/5"));
        // The shown image, then the next, the previous and the one after next.
        QVERIFY(idle(4));
        QCOMPARE(shots->imageOrder(), (QList<qint64>{idAt(5, 2), idAt(5, 3), idAt(5, 1), idAt(5, 4)}));
        QVERIFY(waitFor([&] { return viewer()->pageState(2) == ScreenshotViewer::PageState::shown; }));
        QTest::qWait(100);
        QVERIFY(tlmtest::saveScreenshot(navigator.get(), QStringLiteral("screenshot-viewer")));
        // The back control closes it; the tab is there again.
        QTest::mouseClick(viewer()->findChild<QPushButton *>(QStringLiteral("screenshotViewer.back")), Qt::LeftButton);
        QVERIFY(waitFor([&] { return navigator->top() == home; }));
    }

    void startIndexIsClamped_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        QTest::newRow("beyond the last") << 7 << 4;
        QTest::newRow("negative") << -1 << 0;
    }
    void startIndexIsClamped()
    {
        QFETCH(int, given);
        QFETCH(int, shown);
        QVERIFY(open(5, given));
        QCOMPARE(viewer()->index(), shown);
        QVERIFY(viewer()->title().endsWith(QStringLiteral(" · %1/5").arg(shown + 1)));
    }

    void neverOpensOnAnEmptyList()
    {
        ScreenshotsTab *tab = showDay(2);
        QVERIFY(tab);
        const int depth = navigator->depth();
        tab->openScreenshotViewer({}, 0);
        QTest::qWait(50);
        QCOMPARE(navigator->depth(), depth);
    }

    void arrowsFromTwoShotsDisabledAtTheEnds()
    {
        QVERIFY(open(1, 0));
        QVERIFY(!viewer()->findChild<QPushButton *>(QStringLiteral("screenshotViewer.next"))->isVisible());
        QVERIFY(!viewer()->findChild<QPushButton *>(QStringLiteral("screenshotViewer.previous"))->isVisible());

        QVERIFY(open(3, 0));
        auto *previous = viewer()->findChild<QPushButton *>(QStringLiteral("screenshotViewer.previous"));
        auto *next = viewer()->findChild<QPushButton *>(QStringLiteral("screenshotViewer.next"));
        QVERIFY(previous->isVisible() && next->isVisible());
        QCOMPARE(next->toolTip(), currentCatalogue().screenshotsNext());
        QVERIFY(!previous->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(viewer()->isPaging()); // a neighbour is animated to
        QVERIFY(settled());
        QCOMPARE(viewer()->index(), 1);
        QTest::mouseClick(next, Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(viewer()->index(), 2);
        QVERIFY(!next->isEnabled());
        QVERIFY(previous->isEnabled());
    }

    void keys_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<KeyKind>("kind");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("scale");
        const auto row = [](const char *name, int count, int start, int key, KeyKind kind, bool handled, int index,
                            double scale = 1.0, bool keypad = false, bool rtl = false) {
            QTest::newRow(name) << count << start << key << keypad << kind << rtl << handled << index << scale;
        };
        row("Right moves on", 30, 0, Qt::Key_Right, KeyKind::press, true, 1);
        row("Right repeats", 30, 5, Qt::Key_Right, KeyKind::repeat, true, 6);
        row("Right released: ignored", 30, 5, Qt::Key_Right, KeyKind::release, false, 5);
        row("Left moves back", 30, 5, Qt::Key_Left, KeyKind::press, true, 4);
        row("Left at the first: handled, stays", 30, 0, Qt::Key_Left, KeyKind::press, true, 0);
        row("right-to-left: Left moves on", 30, 5, Qt::Key_Left, KeyKind::press, true, 6, 1.0, false, true);
        row("right-to-left: Right moves back", 30, 5, Qt::Key_Right, KeyKind::press, true, 4, 1.0, false, true);
        row("Page Up", 30, 5, Qt::Key_PageUp, KeyKind::press, true, 4);
        row("Page Down", 30, 5, Qt::Key_PageDown, KeyKind::repeat, true, 6);
        row("Space", 30, 5, Qt::Key_Space, KeyKind::press, true, 6);
        row("Page Down of a single shot: handled, stays", 1, 0, Qt::Key_PageDown, KeyKind::press, true, 0);
        row("Home", 30, 5, Qt::Key_Home, KeyKind::press, true, 0);
        row("End", 30, 0, Qt::Key_End, KeyKind::press, true, 29);
        row("= zooms in", 30, 5, Qt::Key_Equal, KeyKind::press, true, 5, 1.5);
        row("= repeated: ignored", 30, 5, Qt::Key_Equal, KeyKind::repeat, false, 5);
        row("keypad + zooms in", 30, 5, Qt::Key_Plus, KeyKind::press, true, 5, 1.5, true);
        row("+ off the keypad: ignored", 30, 5, Qt::Key_Plus, KeyKind::press, false, 5);
        row("- at scale 1 stays at 1", 30, 5, Qt::Key_Minus, KeyKind::press, true, 5);
        row("Escape repeated: ignored", 30, 5, Qt::Key_Escape, KeyKind::repeat, false, 5);
        row("another key: ignored", 30, 5, Qt::Key_A, KeyKind::press, false, 5);
    }
    void keys()
    {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(KeyKind, kind);
        QFETCH(bool, rtl);
        QFETCH(bool, handled);
        QFETCH(int, index);
        QFETCH(double, scale);
        if (rtl)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QVERIFY(open(count, start));
        QCOMPARE(viewer()->isRightToLeft(), rtl);
        QKeyEvent event(kind == KeyKind::release ? QEvent::KeyRelease : QEvent::KeyPress, key,
                        keypad ? Qt::KeypadModifier : Qt::NoModifier, QString(), kind == KeyKind::repeat);
        event.setAccepted(false);
        QCoreApplication::sendEvent(viewer(), &event);
        QCOMPARE(event.isAccepted(), handled);
        // A neighbour is animated to; a page further away is jumped to.
        QCOMPARE(viewer()->isPaging(), std::abs(index - start) == 1);
        QVERIFY(settled());
        QCOMPARE(viewer()->index(), index);
        QCOMPARE(viewer()->scale(), scale);
    }

    void zoomKeysWheelAndDoubleClick()
    {
        QVERIFY(open(3, 1));
        for (const double scale : {1.5, 2.25, 3.375, 5.0625, 6.0}) {
            QTest::keyClick(viewer(), Qt::Key_Equal);
            QVERIFY(std::abs(viewer()->scale() - scale) < 1e-9);
            if (scale == 2.25) {
                QVERIFY(waitFor([&] { return viewer()->pageState(1) == ScreenshotViewer::PageState::shown; }));
                QVERIFY(tlmtest::saveScreenshot(navigator.get(), QStringLiteral("screenshot-viewer-zoomed")));
            }
        }
        // Escape resets the zoom first, then closes.
        QTest::keyClick(viewer(), Qt::Key_Escape);
        QCOMPARE(viewer()->scale(), 1.0);
        QVERIFY(viewer()->isVisible());

        // A wheel step towards the parent at scale 1 stays at 1; away zooms in.
        const QPoint centre = pager()->rect().center();
        wheel(pager(), centre, -120);
        QCOMPARE(viewer()->scale(), 1.0);
        wheel(pager(), centre, 120);
        QVERIFY(std::abs(viewer()->scale() - std::exp(1.0 / 3.0)) < 1e-9);
        viewer()->setViewerTransform({}, 1.0);

        QTest::mouseDClick(pager(), Qt::LeftButton, {}, centre);
        QCOMPARE(viewer()->scale(), 2.5);
        QTest::mouseDClick(pager(), Qt::LeftButton, {}, centre);
        QCOMPARE(viewer()->scale(), 1.0);

        // Every page change resets the zoom.
        QTest::keyClick(viewer(), Qt::Key_Equal);
        QTest::keyClick(viewer(), Qt::Key_Right);
        QCOMPARE(viewer()->scale(), 1.0);
        QVERIFY(settled());
        QTest::keyClick(viewer(), Qt::Key_Escape);
        QVERIFY(waitFor([&] { return navigator->top() == home; }));
    }

    void panningNeverUncoversAnEdge()
    {
        QVERIFY(open(3, 1));
        const QPoint centre = pager()->rect().center();
        QTest::mouseDClick(pager(), Qt::LeftButton, {}, centre);
        QCOMPARE(viewer()->scale(), 2.5);
        const double w = pager()->width(), h = pager()->height();
        drag(pager(), centre, 2000, 2000, false, false);
        QCOMPARE(viewer()->translation(), QPointF(0, 0));
        drag(pager(), centre, -4000, -4000, false, true);
        QCOMPARE(viewer()->translation(), QPointF(w - w * 2.5, h - h * 2.5));
        // Panning, not paging.
        QVERIFY(settled());
        QCOMPARE(viewer()->index(), 1);
    }

    void dragsAndFlings_data()
    {
        QTest::addColumn<double>("share"); // of the page width, + to the right
        QTest::addColumn<bool>("slow");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("moved");
        QTest::newRow("slow, under half a page: back") << -0.4 << true << true << false << 0;
        QTest::newRow("slow, over half a page: one on") << -0.6 << true << false << false << 1;
        QTest::newRow("a short fling to the left: one on") << -0.05 << false << true << false << 1;
        QTest::newRow("a fling to the right: one back") << 0.05 << false << false << false << -1;
        QTest::newRow("right-to-left: a fling to the right moves on") << 0.05 << false << true << true << 1;
    }
    void dragsAndFlings()
    {
        QFETCH(double, share);
        QFETCH(bool, slow);
        QFETCH(bool, touch);
        QFETCH(bool, rtl);
        QFETCH(int, moved);
        if (rtl)
            QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QVERIFY(open(5, 2, {500, 400}));
        const int dx = int(pager()->width() * share);
        drag(pager(), pager()->rect().center(), dx, 0, slow, touch);
        QVERIFY(settled());
        QCOMPARE(viewer()->index(), 2 + moved);
    }

    void pinchZoomsAboutTheFingers()
    {
        QVERIFY(open(3, 1));
        const QPoint c = pager()->rect().center();
        QTest::touchEvent(pager(), touchscreen).press(0, c - QPoint(50, 0), pager()).press(1, c + QPoint(50, 0), pager());
        QTest::touchEvent(pager(), touchscreen).move(0, c - QPoint(75, 0), pager()).move(1, c + QPoint(75, 0), pager());
        QCOMPARE(viewer()->gestureMode(), ViewerGestureMode::zoom);
        QTest::touchEvent(pager(), touchscreen).move(0, c - QPoint(100, 0), pager()).move(1, c + QPoint(100, 0), pager());
        QTest::touchEvent(pager(), touchscreen).release(0, c - QPoint(100, 0), pager()).release(1, c + QPoint(100, 0), pager());
        QVERIFY(std::abs(viewer()->scale() - 2.0) < 1e-6);
        QCOMPARE(viewer()->gestureMode(), ViewerGestureMode::none);
        // The point between the fingers stays where it was.
        QVERIFY((viewer()->translation() - (QPointF(c) - QPointF(c) * 2.0)).manhattanLength() < 1e-6);
        QCOMPARE(viewer()->index(), 1);
    }

    void neighboursAreFetchedAheadOnce()
    {
        const int n = 12;
        QVERIFY(open(n, 3));
        QVERIFY(idle(4));
        QCOMPARE(shots->imageOrder(), (QList<qint64>{idAt(n, 3), idAt(n, 4), idAt(n, 2), idAt(n, 5)}));
        // A jump: the shown image, then its neighbours in the same order.
        viewer()->showShotAt(8);
        QVERIFY(idle(8));
        QCOMPARE(shots->imageOrder().mid(4), (QList<qint64>{idAt(n, 8), idAt(n, 9), idAt(n, 7), idAt(n, 10)}));
        // Paging on asks only for what is not here yet, and back for nothing.
        QTest::keyClick(viewer(), Qt::Key_Right);
        QVERIFY(settled());
        QVERIFY(idle(9));
        QCOMPARE(shots->imageOrder().last(), idAt(n, 11));
        QTest::keyClick(viewer(), Qt::Key_Left);
        QVERIFY(settled());
        QTest::keyClick(viewer(), Qt::Key_Left);
        QVERIFY(settled());
        QCOMPARE(viewer()->index(), 7);
        QVERIFY(idle(10)); // only 6, the new one before 7
        QCOMPARE(shots->imageOrder().last(), idAt(n, 6));
        for (int i = 2; i <= 11; ++i)
            QVERIFY2(shots->imageRequests(idAt(n, i)) == 1, qPrintable(QString::number(i)));
    }

    void aFailedImageShowsTheIcon()
    {
        ScreenshotsTab *tab = showDay(3);
        QVERIFY(tab);
        shots->setBrokenImage(idAt(3, 1));
        tab->openScreenshotViewer(tab->findChild<ScreenshotHourList *>()->hours().shots, 1);
        QVERIFY(waitFor([&] { return viewer() && viewer()->pageState(1) == ScreenshotViewer::PageState::failed; }));
        QVERIFY(waitFor([&] { return viewer()->pageState(0) == ScreenshotViewer::PageState::shown; }));
        // The icon is painted in the middle of the black page.
        const QImage shown = pager()->grab().toImage();
        bool ink = false;
        const QPoint c = shown.rect().center();
        for (int dx = -20; dx <= 20 && !ink; ++dx)
            ink = qGray(shown.pixel(c + QPoint(dx, 0))) > 60;
        QVERIFY(ink);
    }
};

QTEST_MAIN(TestReportsViewer)
#include "tst_reports_viewer.moc"
