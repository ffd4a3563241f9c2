/*
 * Checks that work handed to afterFirstFrame waits for the window's first paint, runs once, and
 * still runs for a window that is never painted. The first test starts a shell with one screen and
 * lets the deferred work replace it, counting paints through an event filter.
 */
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/kit/screen.h"
#include "app/kit/start_application.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

namespace {

class NamedScreen : public Screen
{
public:
    explicit NamedScreen(const char *name) { setObjectName(QString::fromLatin1(name)); }

protected:
    void setupContent() override {}
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint and 0 for anything else; returning false lets the
        // event go on to the widget.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

class TestStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void deferredWorkRunsOnceAfterTheFirstFrame()
    {
        RootApplication *root = startShell([] { return new NamedScreen("starting"); });
        std::unique_ptr<RootApplication> owner(root);
        PaintCounter counter(root);
        int runs = 0;
        int paintsBefore = 0;
        afterFirstFrame(root, [&] {
            ++runs;
            // Keeps the count as it was when the work began, since later paints would hide a start
            // that came too early.
            paintsBefore = counter.paints;
            replaceFirstScreen(root, new NamedScreen("gate"));
        });
        QCOMPARE(runs, 0); // nothing before the window shows
        root->resize(800, 600);
        root->show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBefore >= 1);
        QTRY_COMPARE(root->navigator()->depth(), 1);
        QCOMPARE(root->navigator()->top()->objectName(), QStringLiteral("gate"));
        // Another paint must not set the work off again.
        root->repaint();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    void anUnpaintedWindowStillRunsIt()
    {
        QWidget hidden;
        int runs = 0;
        afterFirstFrame(&hidden, [&] { ++runs; });
        // The widget is never shown. The work is still held back after 200 ms and then runs
        // without a paint.
        QTest::qWait(200);
        QCOMPARE(runs, 0);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, TLM_CONDITION_WAIT_MS);
    }
};

QTEST_MAIN(TestStart)
#include "tst_start.moc"
