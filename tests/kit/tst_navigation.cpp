/*
 * Opens small test screens in a live RootApplication as pages, dialogs and sheets, and checks
 * where they stand, how they close and what their openers get back. Each test gets a fresh root
 * from init. track starts the opening call and writes its result into an Outcome, and the test
 * then types, clicks or dismisses and looks there. The outcomes are locals of the test and cleanup
 * destroys the root after they are gone, so a test must see its openers end before it returns.
 */
#include "app/service/child_device.h"
#include "app/devices/add_or_replace_sheet.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/kit/screen.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/current_catalogue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// A screen with a field and a button that closes it with the field's text.
class EchoScreen : public Screen
{
public:
    explicit EchoScreen(const QString &name) { setObjectName(name); }

protected:
    // The child names field and done are the same in each EchoScreen, so with several open the
    // search has to start from the screen meant.
    void setupContent() override
    {
        auto *layout = new QVBoxLayout(body());
        auto *field = new QLineEdit(body());
        field->setObjectName(QStringLiteral("field"));
        auto *done = new QPushButton(QStringLiteral("ok"), body());
        done->setObjectName(QStringLiteral("done"));
        connect(done, &QPushButton::clicked, this, [this, field] { close(field->text()); });
        layout->addWidget(field);
        layout->addWidget(done);
    }
};

// Runs a task to its end and keeps its result.
struct Outcome {
    // Tells a finished opener apart from a waiting one, which value can't do: a dismissed screen
    // also leaves it invalid.
    bool done = false;
    QVariant value;
};

// Starts the coroutine and returns at its first wait. The task and the pointer are passed as
// parameters, which the coroutine keeps in its own frame; captures would live in the lambda, a
// temporary gone at the end of the statement. The value is stored before done is set. outcome must
// outlive the task.
void track(QCoro::Task<QVariant> task, Outcome *outcome)
{
    [](QCoro::Task<QVariant> t, Outcome *o) -> QCoro::Task<void> {
        o->value = co_await t;
        o->done = true;
    }(std::move(task), outcome);
}

} // namespace

// A plain QVERIFY on an outcome right after a click expects the opener to have resumed within that
// click; the QTRY_ forms allow for what may need the event loop, such as overlays being removed.
class TestNavigation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RootApplication> m_root;

    // The width is cut to a whole pixel and the height is set to 700 each time. The event round
    // lets the resize reach the layout before anything is measured.
    void resizeRoot(double width)
    {
        m_root->resize(int(width), 700);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<RootApplication>();
        m_root->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_root.get()));
    }
    // Destroying the root ends openers still waiting, as closingTheWindowEndsWaitingOpeners shows;
    // one left from the test would write to an Outcome that no longer exists.
    void cleanup() { m_root.reset(); }

    void widthThreshold_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("899.5 is narrow") << 899.5 << false;
        QTest::newRow("exactly 900 is wide") << 900.0 << true;
        QTest::newRow("1400 is wide") << 1400.0 << true;
        // Comparisons with NaN are false, so a rule written as "not below 900" would call it wide.
        QTest::newRow("NaN is not wide") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void widthThreshold()
    {
        QFETCH(double, width);
        QFETCH(bool, wide);
        QCOMPARE(isWideWidth(width), wide);
    }

    void sameScreenPageOrDialogByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("asDialog");
        QTest::newRow("narrow window: full page") << 899 << false;
        QTest::newRow("900 wide: centred dialog") << 900 << true;
        QTest::newRow("wide window: centred dialog") << 1300 << true;
    }
    // The width at the moment of opening decides. Below 900 the screen becomes a page and raises
    // the navigator's depth from 1 to 2; from 900 on it sits in an overlay, which depth doesn't
    // count.
    void sameScreenPageOrDialogByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, asDialog);
        resizeRoot(width);
        QCOMPARE(isWideWindow(m_root.get()), asDialog);
        Outcome outcome;
        auto *screen = new EchoScreen(QStringLiteral("echo"));
        track(pushAdaptiveScreen(screen, m_root.get()), &outcome);
        QVERIFY(screen->isVisible());
        QCOMPARE(screen->presentation() == Screen::Presentation::dialog, asDialog);
        auto *overlay = m_root->findChild<ModalOverlay *>();
        QCOMPARE(overlay != nullptr, asDialog);
        QCOMPARE(m_root->navigator()->depth(), asDialog ? 1 : 2);
        if (asDialog) {
            const QRect card = overlay->card()->geometry();
            // One pixel is allowed for whole-number halves: in an overlay 1300 wide, a card 500
            // wide runs from 400 to 899, so its centre is 649 against 650.
            QVERIFY(std::abs(card.center().x() - overlay->width() / 2) <= 1);
            QVERIFY(std::abs(card.center().y() - overlay->height() / 2) <= 1);
            QVERIFY(card.width() < overlay->width());
            // Narrowing the window later keeps it a dialog.
            resizeRoot(600);
            QVERIFY(screen->isVisible());
            QCOMPARE(screen->presentation(), Screen::Presentation::dialog);
        }

        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("field")), QStringLiteral("hello"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("done")), Qt::LeftButton);
        // The opener has resumed inside the click, without a turn of the event loop; the overlay
        // or page may go later, so those are polled below.
        QVERIFY(outcome.done);
        QCOMPARE(outcome.value.toString(), QStringLiteral("hello"));
        QTRY_VERIFY(!m_root->findChild<ModalOverlay *>());
        QTRY_COMPARE(m_root->navigator()->depth(), 1);
    }

    void escapeClosesADialogWithNone()
    {
        resizeRoot(1200);
        Outcome outcome;
        auto *screen = new EchoScreen(QStringLiteral("dialog"));
        track(showAppDialog(m_root.get(), screen), &outcome);
        QLineEdit *field = screen->findChild<QLineEdit *>(QStringLiteral("field"));
        field->setFocus();
        // Some text is typed first to show that Escape drops it and the opener gets an invalid
        // value, which counts as not true.
        QTest::keyClicks(field, QStringLiteral("typed"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(outcome.done);
        QVERIFY(!outcome.value.isValid());
        QVERIFY(!resultIsTrue(outcome.value));
    }

    void barrierClickDismisses()
    {
        resizeRoot(1200);
        Outcome outcome;
        track(showAppDialog(m_root.get(), new EchoScreen(QStringLiteral("dialog"))), &outcome);
        auto *overlay = m_root->findChild<ModalOverlay *>();
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(outcome.done);
        QVERIFY(!outcome.value.isValid());
        // A click inside the card does not.
        Outcome second;
        track(showAppDialog(m_root.get(), new EchoScreen(QStringLiteral("dialog2"))), &second);
        overlay = m_root->findChild<ModalOverlay *>(QStringLiteral("modalDialog"), Qt::FindDirectChildrenOnly);
        // The first overlay may still be among the root's children while it goes away, so the
        // second is reached from its own screen, two parents up.
        auto *current = qobject_cast<ModalOverlay *>(
            m_root->findChild<EchoScreen *>(QStringLiteral("dialog2"))->parentWidget()->parentWidget());
        QVERIFY(current);
        QTest::mouseClick(current, Qt::LeftButton, {}, current->card()->geometry().center());
        QVERIFY(!second.done);
        current->dismiss();
        QVERIFY(second.done);
    }

    void dialogFromDialogStyleScreenStaysOnTop()
    {
        resizeRoot(1200);
        Outcome screenOutcome, dialogOutcome;
        auto *screen = new EchoScreen(QStringLiteral("adaptive"));
        track(pushAdaptiveScreen(screen, m_root.get()), &screenOutcome);
        auto *inner = new EchoScreen(QStringLiteral("confirm"));
        // The context is the screen already shown in a dialog, yet both overlays end up as direct
        // children of the navigator, side by side and not nested.
        track(showAppDialog(screen, inner), &dialogOutcome);
        const auto overlays = m_root->navigator()->findChildren<ModalOverlay *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(overlays.size(), 2);
        // The confirmation is the topmost child: it takes the clicks.
        QWidget *topmost = m_root->navigator()->childAt(m_root->navigator()->rect().center());
        QVERIFY(inner->isAncestorOf(topmost) || topmost == inner || inner->parentWidget()->isAncestorOf(topmost));
        // Escape closes only the confirmation.
        QTest::keyClick(inner->findChild<QLineEdit *>(QStringLiteral("field")), Qt::Key_Escape);
        QVERIFY(dialogOutcome.done);
        QVERIFY(!screenOutcome.done);
        QVERIFY(screen->isVisible());
        // Ends the outer opener before its Outcome goes, and shows that a value passed to close
        // comes back through the task.
        screen->close(true);
        QVERIFY(resultIsTrue(screenOutcome.value));
    }

    void sheetSitsAtTheBottomAndYieldsItsResult()
    {
        resizeRoot(800);
        Outcome outcome;
        SheetOptions options;
        options.maxHeightFraction = 0.85;
        auto *sheet = new EchoScreen(QStringLiteral("sheet"));
        track(showModalSheet(m_root.get(), sheet, options), &outcome);
        auto *overlay = m_root->findChild<ModalOverlay *>(QStringLiteral("modalSheet"));
        QVERIFY(overlay);
        QCOMPARE(overlay->card()->geometry().bottom(), overlay->rect().bottom());
        // With an overlay 700 high the card may take at most 595.
        QVERIFY(overlay->card()->height() <= int(overlay->height() * 0.85));
        QCOMPARE(sheet->presentation(), Screen::Presentation::sheet);
        QTest::keyClicks(sheet->findChild<QLineEdit *>(QStringLiteral("field")), QStringLiteral("x"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("done")), Qt::LeftButton);
        QCOMPARE(outcome.value.toString(), QStringLiteral("x"));
    }

    void addOrReplaceSheet_data()
    {
        QTest::addColumn<QString>("action");  // "" dismisses by the barrier
        QTest::addColumn<int>("answer");      // -1 none, 0 add, 1 replace
        QTest::newRow("add") << "addEntry" << 0;
        QTest::newRow("replace") << "swapEntry" << 1;
        QTest::newRow("dismissed") << "" << -1;
    }
    void addOrReplaceSheet()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        resizeRoot(800);
        ChildDevice device;
        device.name = QStringLiteral("Laptop");
        device.childName = QStringLiteral("  An  ");
        QCOMPARE(addOrReplaceChildLabel(device), QStringLiteral("An"));
        // Starts as true so that the dismissed row proves the answer is overwritten with none, and
        // not just left unset.
        std::optional<bool> result = true;
        bool done = false;
        [](QWidget *context, ChildDevice d, std::optional<bool> *r, bool *flag) -> QCoro::Task<void> {
            *r = co_await askAddOrReplaceDevice(context, d);
            *flag = true;
        }(m_root.get(), device, &result, &done);
        auto *sheet = m_root->findChild<ModalOverlay *>(QStringLiteral("modalSheet"));
        QVERIFY(sheet);
        QVERIFY(sheet->findChild<QAbstractButton *>(QStringLiteral("addEntry"))->accessibleName().contains(u"An"));
        QVERIFY(sheet->findChild<QAbstractButton *>(QStringLiteral("swapEntry"))->accessibleName().contains(u"\"Laptop\""));
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("removeOldHowTo"))->text(), currentCatalogue().deviceRemoveOldHowTo());
        // An empty action clicks the top left corner, which is barrier because the sheet sits at
        // the bottom.
        if (action.isEmpty())
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::mouseClick(sheet->findChild<QAbstractButton *>(action), Qt::LeftButton);
        QVERIFY(done);
        QCOMPARE(result.has_value(), answer >= 0);
        if (answer >= 0)
            QCOMPARE(*result, answer == 1);
        // A child name of blanks alone counts as none, and the label falls back to the device's
        // name.
        device.childName = QStringLiteral(" ");
        QCOMPARE(addOrReplaceChildLabel(device), QStringLiteral("Laptop"));
    }

    void popToFirstClosesPagesAndDialogs()
    {
        // At 800 wide both adaptive screens become pages: 1 for the first page plus 2 gives depth
        // 3, with the dialog not counted.
        resizeRoot(800);
        Outcome page1, page2, dialog;
        track(pushAdaptiveScreen(new EchoScreen(QStringLiteral("p1")), m_root.get()), &page1);
        track(pushAdaptiveScreen(new EchoScreen(QStringLiteral("p2")), m_root.get()), &page2);
        track(showAppDialog(m_root.get(), new EchoScreen(QStringLiteral("d"))), &dialog);
        QCOMPARE(m_root->navigator()->depth(), 3);
        m_root->navigator()->popToFirst();
        QVERIFY(page1.done && page2.done && dialog.done);
        QTRY_COMPARE(m_root->navigator()->depth(), 1);
        QTRY_VERIFY(!m_root->findChild<ModalOverlay *>());
        QCOMPARE(m_root->navigator()->top()->objectName(), QStringLiteral("signInGate"));
    }

    void snackBarsStandInTheStack()
    {
        resizeRoot(1200);
        Navigator *navigator = m_root->navigator();
        // Its place among the navigator's children is its stacking order.
        const auto above = [navigator](QWidget *upper, QWidget *lower) {
            // Qt paints later children over earlier ones, so a higher index means nearer the top.
            return navigator->children().indexOf(upper) > navigator->children().indexOf(lower);
        };
        const auto snack = [navigator]() -> QWidget * {
            const QList<QWidget *> notices = navigator->notices();
            return notices.isEmpty() ? nullptr : notices.constLast();
        };
        auto *first = new EchoScreen(QStringLiteral("first"));
        navigator->push(first);
        showSnackBar(first, QStringLiteral("Saved"));
        // A guarded pointer, because a replaced notice may be deleted; it then turns null and
        // doesn't dangle.
        QPointer<QWidget> bar = snack();
        QVERIFY(bar && bar->isVisible() && above(bar, first));
        // topLayer passes over notices: the bar stands above the screen, yet the screen is still
        // the top layer.
        QCOMPARE(navigator->topLayer(), first);
        // A page pushed later leaves it above that page.
        auto *second = new EchoScreen(QStringLiteral("second"));
        navigator->push(second);
        QVERIFY(bar->isVisible() && above(bar, second));
        // A dialog opened later dims it: it stays under the barrier, and
        // the dialog keeps the keys.
        Outcome dialog;
        track(showAppDialog(second, new EchoScreen(QStringLiteral("dialog"))), &dialog);
        auto *overlay = qobject_cast<ModalOverlay *>(navigator->topLayer());
        QVERIFY(overlay && above(overlay, bar));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("field"));
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
        overlay->dismiss();
        QTRY_VERIFY(dialog.done);
        QVERIFY(bar->isVisible() && above(bar, second));
        // A ring covers it, and gives it back when it ends.
        auto *ring = new EchoScreen(QStringLiteral("ring"));
        navigator->pushOverAll(ring);
        QVERIFY(!bar->isVisible());
        ring->close();
        QTRY_VERIFY(bar->isVisible() && above(bar, second));
        // A new notice replaces it at once; one shown over a dialog stands
        // above that dialog, and the dialog keeps the focus.
        Outcome second2;
        track(showAppDialog(second, new EchoScreen(QStringLiteral("dialog2"))), &second2);
        overlay = qobject_cast<ModalOverlay *>(navigator->topLayer());
        QTRY_VERIFY(overlay && overlay->isAncestorOf(QApplication::focusWidget()));
        showSnackBar(overlay->screen(), QStringLiteral("Copied"));
        // The old bar may be hidden or already deleted; either counts as replaced.
        QVERIFY(!bar || !bar->isVisible());
        QPointer<QWidget> next = snack();
        QVERIFY(next && next != bar && next->isVisible() && above(next, overlay));
        QCOMPARE(navigator->notices().size(), 1);
        QVERIFY(overlay->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(navigator->topLayer(), overlay);
        // Its opener ends before the outcome it writes to goes.
        overlay->dismiss();
        QTRY_VERIFY(second2.done);
    }

    void closingTheWindowEndsWaitingOpeners()
    {
        resizeRoot(1200);
        Outcome outcome;
        track(showAppDialog(m_root.get(), new EchoScreen(QStringLiteral("dialog"))), &outcome);
        // Destroying the root stands for closing the window. The opener must finish at once with
        // an invalid value, and cleanup later resets a pointer that is already empty.
        m_root.reset();
        QVERIFY(outcome.done);
        QVERIFY(!outcome.value.isValid());
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
