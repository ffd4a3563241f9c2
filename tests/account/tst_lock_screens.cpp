// The local lock as the parent meets it: the PIN field, the lock laid over
// the whole root window, the mandatory PIN setup, the PIN dialog, the
// forgotten-PIN path and the security page. Offscreen; with
// TLM_SCREENSHOT_DIR set, the screens are also saved as PNGs.
#include "app/account/local_lock_controller.h"
#include "app/account/local_lock_cover.h"
#include "app/account/lock_gate_state.h"
#include "app/account/parent_pin_hash.h"
#include "app/account/password_account_email.h"
#include "app/account/pin_dialog.h"
#include "app/account/pin_field.h"
#include "app/account/security_settings_page.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/language_choice.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/kit/snack_bar.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/support/run_task.h"
#include "tests/account/manual_timer.h"
#include "tests/account/memory_lock_preferences.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString kAccount = QStringLiteral("acct-9");
// Stands for family data. It appears on the home screen and in the dialogs, messages and menus
// that tests open, so finding it anywhere while locked means that the lock lets something through.
const QString kChildName = QStringLiteral("Mirabel");

// The signed-in home as far as the lock is concerned: a child's name.
class FamilyHome : public Screen
{
protected:
    void setupContent() override
    {
        auto *layout = new QVBoxLayout(body());
        auto *name = new QLabel(kChildName, body());
        name->setObjectName(QStringLiteral("childName"));
        layout->addWidget(name);
    }
};

// Every text a parent could see now: visible labels, buttons and fields of
// every window.
QStringList visibleTexts()
{
    QStringList texts;
    // Goes over all windows and not just the root, because menus are windows of their own and a
    // cover inside the root cannot lie over them.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        // findChildren() leaves out the widget it is called on, and a menu or label can itself be
        // a window.
        widgets.prepend(top);
        for (QWidget *w : widgets) {
            // isVisible() is also false for a widget whose parent is hidden, so content below a
            // hidden parent does not count as shown.
            if (!w->isVisible())
                continue;
            if (auto *label = qobject_cast<QLabel *>(w))
                texts << label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                texts << button->text();
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                texts << edit->text();
            else if (auto *menu = qobject_cast<QMenu *>(w))
                for (const QAction *action : menu->actions())
                    texts << action->text();
            // Taken from each visible widget whatever its class, since tooltips, window titles and
            // names for screen readers can give away a name that no label shows.
            texts << w->accessibleName() << w->toolTip() << w->windowTitle();
        }
    }
    return texts;
}

bool childNameOnScreen()
{
    const QStringList texts = visibleTexts();
    // Looks for the name inside longer texts too, such as a sentence that mentions the child.
    return std::any_of(texts.cbegin(), texts.cend(), [](const QString &t) { return t.contains(kChildName); });
}


} // namespace

// Drives the lock through the real widgets of a root window. A test stores preferences, calls
// startLock() or openSecurityPage(), and then types and clicks by object name. Time comes from
// mNow, and the idle check runs when a test calls mTick.
class TestAccountLockScreens : public QObject
{
    Q_OBJECT

    std::shared_ptr<MemoryLockPreferences> mPrefs;
    std::shared_ptr<FakeLocalAuthenticator> mAuth;
    std::unique_ptr<LocalLockController> mController;
    std::unique_ptr<RootApplication> mRoot;
    // The cover lives in the root window and goes with it; the guarded pointer turns null then
    // instead of dangling.
    QPointer<LocalLockCover> mCover;
    QDateTime mNow;
    std::chrono::milliseconds mInterval{0};
    // Set through ManualTimer once the lock is installed. Calling it does what the idle timer
    // would do at its next tick.
    std::function<void()> *mTick = nullptr;
    int mSignOuts = 0;
    // The address given to the sendPasswordReset hook, empty while no mail was asked for.
    QString mResetSentTo;

    // Has to run before the settings are loaded, that is before startLock() or openSecurityPage(),
    // for the controller to know the PIN.
    void storePin(const QString &pin)
    {
        const QString salt = QStringLiteral("q83vEjRWeJq83vEjRWeJqw==");
        mPrefs->setString("tlm.pinHash." + kAccount, hashParentPin(salt, pin));
        mPrefs->setString("tlm.pinSalt." + kAccount, salt);
    }
    void makeRoot(std::optional<Brightness> brightness = std::nullopt)
    {
        // The root gets a factory and not a finished widget, so it creates its home screen itself.
        mRoot = std::make_unique<RootApplication>([] { return new FamilyHome; });
        if (brightness)
            mRoot->setBrightnessOverride(*brightness);
        mRoot->resize(900, 760);
        mRoot->show();
        // Tests ask for visibility, focus and geometry, which are settled only once the window is
        // really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(mRoot.get()));
    }
    // The root with the lock installed and started for the account.
    void startLock(std::optional<Brightness> brightness = std::nullopt)
    {
        makeRoot(brightness);
        LocalLockCover::Options options;
        options.accountId = kAccount;
        options.signOut = [this] { ++mSignOuts; };
        // The same time source that init() gives to the controller, so idle time and lock-out are
        // measured on one clock.
        options.clock = [this] { return mNow; };
        options.idleTimer = std::make_unique<ManualTimer>(&mInterval, &mTick);
        mCover = installLocalLock(mRoot.get(), mController.get(), std::move(options));
        // The stored settings are read asynchronously. Until the gate is ready it is not yet
        // decided whether the lock screen, the setup or the content belongs on screen.
        QTRY_VERIFY(mCover->gate()->ready());
        QApplication::processEvents();
    }
    // Finds by object name below the root and returns null if there is none. A hidden widget is
    // found as well, so tests that care ask isVisible() in addition.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return mRoot->findChild<T *>(name);
    }
    PinField *pinField() const
    {
        // Several PIN fields can exist at once, for example on a covered lock screen and in a
        // dialog. Typing must go into the one the parent sees, so hidden ones are passed over.
        const QList<PinField *> fields = mRoot->findChildren<PinField *>();
        for (PinField *field : fields)
            if (field->isVisible())
                return field;
        return nullptr;
    }
    void typePin(PinField *field, const QString &pin)
    {
        QVERIFY(field);
        // Keys are added to what the field already holds. Nothing is cleared here, so a test that
        // wants a fresh entry has to start with an empty field.
        field->input()->setFocus();
        QTest::keyClicks(field->input(), pin);
    }
    void clickVisible(const QString &name)
    {
        // Dialogs and pages share names such as confirmButton and cancelButton. Hidden buttons are
        // skipped, and if several are visible the last one found is clicked.
        QAbstractButton *target = nullptr;
        for (QAbstractButton *button : mRoot->findChildren<QAbstractButton *>(name))
            if (button->isVisible())
                target = button;
        // Puts the missing button's name into the failure message, since this helper is called
        // from many tests.
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
    }
    QString errorText() const
    {
        PinField *field = pinField();
        auto *error = field ? field->findChild<QLabel *>(QStringLiteral("pinError")) : nullptr;
        // Empty in three cases: no visible field, no error label in it, or a label that is hidden.
        // An old text in a hidden label is therefore not reported.
        return error && error->isVisible() ? error->text() : QString();
    }

private Q_SLOTS:
    // Sends the standard paths to Qt's test locations, so that the file removed in init() is not
    // the preferences file of the person running the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The opened store is dropped first and the file removed after it, so that values held in
        // memory do not outlive the file. The language is chosen last, on the empty store.
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
        chooseLanguage(QStringLiteral("en"));
        mPrefs = std::make_shared<MemoryLockPreferences>();
        mAuth = std::make_shared<FakeLocalAuthenticator>();
        mAuth->supported = false;
        mController = std::make_unique<LocalLockController>(mPrefs, mAuth);
        mNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);
        // Set here and not only through the cover, because some tests use the controller with no
        // lock installed.
        mController->setClock([this] { return mNow; });
        mSignOuts = 0;
        mResetSentTo.clear();
    }
    void cleanup()
    {
        // The widgets hold a plain pointer to the controller, so the root goes first.
        mRoot.reset();
        mController.reset();
    }

    void pinFieldKeepsOnlySixDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "1234" << "" << "1234";
        QTest::newRow("letters typed are dropped") << "1a2b3" << "" << "123";
        QTest::newRow("seventh digit has no effect") << "1234567" << "" << "123456";
        // The text has seven characters and four digits. Cutting to six characters before
        // filtering would leave 4x5-6 and a space, and so 456; the expected 4567 needs the filter
        // to come first.
        QTest::newRow("paste keeps the digits in order") << "" << "4x5-6 7" << "4567";
        // Two digits are there already and six arrive, eight in all; the first six stay.
        QTest::newRow("paste beyond six is cut") << "12" << "345678" << "123456";
        // Unicode counts these Arabic-Indic characters as digits, so a test with QChar::isDigit()
        // would let them in. The field accepts 0 to 9.
        QTest::newRow("other-script digits are not digits") << "" << QString::fromUtf8("١٢٣٤") << "";
    }
    void pinFieldKeepsOnlySixDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        // No label, no submit handler and no focus on showing: the bare field, so that the filter
        // is tested by itself.
        PinField field({std::nullopt, std::nullopt, {}, false});
        field.show();
        QTest::keyClicks(field.input(), typed);
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            // Goes through the line edit's own paste and not through key events, so the filter
            // cannot rest on key handling alone.
            field.input()->paste();
        }
        QCOMPARE(field.text(), kept);
        QCOMPARE(field.input()->echoMode(), QLineEdit::Password);
    }
    void pinFieldEnterAndErrorText()
    {
        int submitted = 0;
        // Has no submit handler. Return must then do nothing, as calling an empty std::function
        // would throw.
        PinField quiet({std::nullopt, std::nullopt, {}, false});
        quiet.show();
        QTest::keyClicks(quiet.input(), "12");
        QTest::keyClick(quiet.input(), Qt::Key_Return);
        QCOMPARE(quiet.text(), QStringLiteral("12"));

        PinField field({QStringLiteral("PIN"), std::nullopt, [&] { ++submitted; }, true});
        field.show();
        // A widget reports focus only in an active window, so the check of the initial focus has
        // to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&field));
        QTRY_VERIFY(field.input()->hasFocus());
        QTest::keyClicks(field.input(), "4321");
        QTest::keyClick(field.input(), Qt::Key_Return);
        QCOMPARE(submitted, 1);
        field.setErrorText(QStringLiteral("Wrong PIN"));
        // Showing an error leaves the digits alone; clearing after a wrong PIN is up to the screen
        // that uses the field.
        QCOMPARE(field.text(), QStringLiteral("4321"));
    }

    void lockedRootShowsNoFamilyData()
    {
        storePin(QStringLiteral("2468"));
        startLock();
        QVERIFY(mCover->gate()->locked());
        // Equal to the full rectangle of the root, because a strip left free at an edge would show
        // content.
        QCOMPARE(mCover->geometry(), mRoot->rect());
        QVERIFY(find(QStringLiteral("lockScreen"))->isVisible());
        QVERIFY(!childNameOnScreen());
        // Without system authentication there is no second button.
        QVERIFY(!find(QStringLiteral("systemAuthButton")));

        // The cover has to follow a resize while locked, or the larger window would show content
        // beside it.
        mRoot->resize(1200, 800);
        QApplication::processEvents();
        QCOMPARE(mCover->geometry(), mRoot->rect());

        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("unlockButton"));
        QVERIFY(!mCover->isVisible());
        QVERIFY(childNameOnScreen());
    }
    void wrongPinsCountDownThenLockOut()
    {
        storePin(QStringLiteral("2468"));
        startLock();
        // Five tries are allowed. Three wrong ones leave the 2 expected below, and the fourth and
        // fifth start the lock-out. Return and the button are both used, and both count as tries.
        for (int i = 1; i <= 3; ++i) {
            typePin(pinField(), QStringLiteral("1111"));
            QTest::keyClick(pinField()->input(), Qt::Key_Return);
            QApplication::processEvents();
        }
        QCOMPARE(errorText(), currentTexts().pinWrongTriesLeft(2));
        // The field is emptied after a wrong PIN; otherwise the next four digits would be added to
        // the old ones.
        QCOMPARE(pinField()->text(), QString());
        typePin(pinField(), QStringLiteral("1111"));
        clickVisible(QStringLiteral("unlockButton"));
        typePin(pinField(), QStringLiteral("1111"));
        clickVisible(QStringLiteral("unlockButton"));
        QCOMPARE(errorText(), currentTexts().pinTooManyTries(QStringLiteral("5 min")));
        // The right PIN during the lock-out is not compared.
        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("unlockButton"));
        QVERIFY(mCover->gate()->locked());
        QVERIFY(!childNameOnScreen());

        // A restart during the lock-out says so before anything is typed.
        mRoot.reset();
        // A new controller over the same preferences, as after a restart. The lock-out is still
        // known, so it is stored and not just held in memory.
        mController = std::make_unique<LocalLockController>(mPrefs, mAuth);
        mController->setClock([this] { return mNow; });
        mNow = mNow.addSecs(61);
        startLock();
        // Of the 300 s lock-out 61 have passed, which leaves 239 s or 3 min 59 s. The text shows
        // whole minutes rounded up, hence 4.
        QCOMPARE(errorText(), currentTexts().pinTooManyTries(QStringLiteral("4 min")));
    }
    void idleLockCoversDialogsAndGivesThemBack()
    {
        storePin(QStringLiteral("2468"));
        // One minute, so 60 s without input lock the root.
        mPrefs->setInt("tlm.idleMin." + kAccount, 1);
        startLock();
        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("unlockButton"));
        QVERIFY(childNameOnScreen());
        // A dialog over the content; pointer activity keeps the lock away.
        auto dialog = showAppDialog(find(QStringLiteral("childName")),
                      new ConfirmDialogContent(kChildName, kChildName));
        QApplication::processEvents();
        QVERIFY(find(QStringLiteral("modalDialog")));
        mNow = mNow.addSecs(50);
        QWidget *name = find(QStringLiteral("childName"));
        // Built by hand and sent to one widget, so the result does not depend on where the real
        // pointer is. No button is pressed: plain movement counts as activity.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), name->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(name, &move);
        // 100 s after unlocking but only 50 s after the movement, which is below the limit. Adding
        // 15 s further down makes 65 and locks.
        mNow = mNow.addSecs(50);
        (*mTick)();
        QVERIFY(!mCover->gate()->locked());
        showSnackBar(find(QStringLiteral("childName")), kChildName);
        // A menu is a separate window above the root, so the cover cannot hide it; locking has to
        // close it.
        auto *menu = new QMenu(mRoot.get());
        menu->addAction(kChildName);
        // popup() returns at once, whereas exec() would hold the test until the menu is closed.
        menu->popup(mRoot->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        mNow = mNow.addSecs(15);
        (*mTick)();
        QVERIFY(mCover->gate()->locked());
        QApplication::processEvents();
        QVERIFY(!childNameOnScreen());
        QTRY_VERIFY(!menu->isVisible());
        // The dialog waits hidden under the cover.
        QPointer<QWidget> covered = find(QStringLiteral("modalDialog"));
        // The guarded pointer also shows that locking hid the dialog and did not delete it, so it
        // can come back later.
        QVERIFY(covered && !covered->isVisible());
        // A message that arrives while locked stays hidden as well.
        showSnackBar(mRoot.get(), kChildName);
        // Gives a message that is shown with a delay the chance to appear before the check.
        QTest::qWait(10);
        QVERIFY(!childNameOnScreen());
        // Unlocked, the dialog is back on top with the focus.
        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("unlockButton"));
        QTRY_VERIFY(!mCover->gate()->locked());
        QTRY_VERIFY(covered && covered->isVisible());
        // Being visible is not enough: the keyboard has to be back in the dialog, or typing would
        // go to the content behind it.
        QTRY_VERIFY(covered->isAncestorOf(mRoot->focusWidget()));
        QCOMPARE(mRoot->navigator()->topLayer(), covered.data());
    }
    void languageSheetOpensOverTheLock()
    {
        storePin(QStringLiteral("2468"));
        startLock();
        // The lock page sits in the kit's sheet frame, its language button on top.
        auto *frame = find(QStringLiteral("lockScreen"))->findChild<QWidget *>(QStringLiteral("sheetFrame"));
        QVERIFY(frame && frame->findChild<QWidget *>(QStringLiteral("languageButton")));
        clickVisible(QStringLiteral("languageButton"));
        // Searched below the cover and not below the root. A sheet opened in the root's own
        // navigator would lie under the cover, out of sight.
        QTRY_VERIFY(mCover->findChild<QWidget *>(QStringLiteral("modalSheet")));
        QVERIFY(mCover->findChild<QWidget *>(QStringLiteral("modalSheet"))->isVisible());
        QVERIFY(!childNameOnScreen());
    }
    void withSystemAuthTheLockOffersItsButton()
    {
        storePin(QStringLiteral("2468"));
        mPrefs->setBool("tlm.useBio." + kAccount, true);
        mAuth->supported = true;
        mAuth->kinds = {LocalAuthKind::fingerprint};
        // Keeps the prompt opened at start waiting, so that the button can be checked while the
        // root is still locked.
        mAuth->holdPrompts = true;
        startLock();
        auto *button = find<QAbstractButton>(QStringLiteral("systemAuthButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), currentTexts().lockUnlockWith(currentTexts().lockMethodFingerprint()));
        // The prompt opened at start answers yes: the content is there.
        mAuth->finishPrompt(true);
        QTRY_VERIFY(!mCover->gate()->locked());
        QVERIFY(childNameOnScreen());
    }

    void mandatorySetupChecksThenOpensTheContent_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("error");
        // The two entries are equal, so the length is the one thing wrong with them.
        QTest::newRow("three digits twice") << "123" << "123" << currentTexts().pinLengthRule();
        // Both entries are long enough, so the difference between them is what gets reported.
        QTest::newRow("entries differ") << "1234" << "1235" << currentTexts().pinEntriesDoNotMatch();
        QTest::newRow("good") << "123456" << "123456" << QString();
    }
    void mandatorySetupChecksThenOpensTheContent()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, error);
        // Even with the lock switched off a PIN comes first.
        mPrefs->setBool("tlm.lockEnabled." + kAccount, false);
        startLock();
        QVERIFY(find(QStringLiteral("pinSetupScreen"))->isVisible());
        // The setup is mandatory here, so it offers no way back. The form for changing a PIN does
        // have the button.
        QVERIFY(!find(QStringLiteral("backButton")));
        if (error.isEmpty())
            QVERIFY(tlmtest::saveScreenshot(mRoot.get(), QStringLiteral("pin-setup")));
        QVERIFY(!childNameOnScreen());
        // Two PIN fields are visible on this screen, so they are addressed by name; pinField()
        // would return whichever it finds first.
        typePin(find<PinField>(QStringLiteral("newPinField")), first);
        typePin(find<PinField>(QStringLiteral("repeatPinField")), second);
        clickVisible(QStringLiteral("savePinButton"));
        if (!error.isEmpty()) {
            // Both kinds of error appear under the second field, including the one about the
            // length.
            auto *shown = find<PinField>(QStringLiteral("repeatPinField"))->findChild<QLabel *>(QStringLiteral("pinError"));
            QCOMPARE(shown->text(), error);
            QVERIFY(!mController->state().hasPin());
            QVERIFY(!childNameOnScreen());
            return;
        }
        QTRY_VERIFY(!mCover->isVisible());
        QVERIFY(childNameOnScreen());
        // The controller makes its own salt when it saves a PIN, so the expected hash is worked
        // out with the salt found in its state.
        QCOMPARE(mController->state().pinHash,
                 std::optional<QString>(hashParentPin(*mController->state().pinSalt, first)));
    }

    void forgotPin_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel changes nothing") << false;
        QTest::newRow("reset removes the PIN and signs out") << true;
    }
    void forgotPin()
    {
        QFETCH(bool, confirm);
        storePin(QStringLiteral("2468"));
        startLock();
        clickVisible(QStringLiteral("forgotPinButton"));
        QTRY_VERIFY(find(QStringLiteral("forgotPinDialog")));
        QVERIFY(find(QStringLiteral("forgotPinDialog"))->isVisible());
        QVERIFY(tlmtest::saveScreenshot(mRoot.get(), QStringLiteral("forgot-pin-dialog")));
        clickVisible(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"));
        // In the cancel row this is already true at the start; the check of the PIN that follows
        // is what shows that nothing was removed.
        QTRY_COMPARE(mSignOuts, confirm ? 1 : 0);
        QCOMPARE(mController->state().hasPin(), !confirm);
        // Holds for both answers: cancelling leads back to the lock screen, and a reset leads to
        // the setup of a new PIN.
        QVERIFY(!childNameOnScreen());
    }

    void pinDialogAnswers()
    {
        storePin(QStringLiteral("2468"));
        // No lock is installed in this test, so nothing else would load the PIN that the dialog
        // compares with.
        tlmtest::runTask(mController->loadLocalLockSettings(kAccount));
        makeRoot();
        // Has three states: empty while the dialog is open, then true or false. This lets the test
        // tell a dialog still waiting from one that was cancelled.
        std::optional<bool> answer;
        auto run = [&]() -> QCoro::Task<void> {
            answer = co_await openPinDialog(mRoot->navigator(), mController.get(), QStringLiteral("Remove device"));
        };
        auto task = run();
        QTRY_VERIFY(find(QStringLiteral("pinDialog")));
        QCOMPARE(find<QLabel>(QStringLiteral("pinReason"))->text(), QStringLiteral("Remove device"));
        typePin(pinField(), QStringLiteral("9999"));
        clickVisible(QStringLiteral("confirmButton"));
        // A wrong PIN leaves the dialog open and gives no answer to the caller.
        QVERIFY(!answer);
        // The limit of five tries holds for the dialog as well: one wrong entry leaves 4.
        QCOMPARE(errorText(), currentTexts().pinWrongTriesLeft(4));
        typePin(pinField(), QStringLiteral("2468"));
        QTest::keyClick(pinField()->input(), Qt::Key_Return);
        QTRY_COMPARE(answer, std::optional<bool>(true));

        // The answer of the first round must go, so that the second round is judged by what it
        // writes itself.
        answer.reset();
        auto second = run();
        QTRY_VERIFY(find(QStringLiteral("pinDialog")));
        clickVisible(QStringLiteral("cancelButton"));
        QTRY_COMPARE(answer, std::optional<bool>(false));
    }

    // The security page over an open lock: what each switch asks first.
    SecuritySettingsPage *openSecurityPage(std::optional<QString> email = std::nullopt)
    {
        // The page shows the state the controller has, so the settings are loaded before it is
        // built.
        tlmtest::runTask(mController->loadLocalLockSettings(kAccount));
        makeRoot();
        SecuritySettingsPage::Account account;
        // Without an address the hook returns an empty optional, and the page then leaves out the
        // row for resetting the password.
        account.passwordAccountEmail = [email] { return email; };
        account.sendPasswordReset = [this](QString address) -> QCoro::Task<void> {
            mResetSentTo = address;
            co_return;
        };
        auto *page = new SecuritySettingsPage(mController.get(), account);
        mRoot->navigator()->push(page);
        QApplication::processEvents();
        return page;
    }
    void clickRow(const QString &name)
    {
        auto *row = find<QAbstractButton>(name);
        QVERIFY2(row, qPrintable(name));
        // Clicks near the left edge at half the height, so the row as a whole has to react and not
        // just a control elsewhere in it.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        QApplication::processEvents();
    }

    void passwordAccountEmailNeedsAPasswordProvider_data()
    {
        QTest::addColumn<QStringList>("providers");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<QString>("expected");
        // Signed in through Google alone there is no password to reset, so the address is withheld
        // although the user has one.
        QTest::newRow("google only") << QStringList{"google.com"} << "p@example.org" << false << "";
        QTest::newRow("google and password") << QStringList{"google.com", "password"} << "p@example.org" << false
                                             << "p@example.org";
        QTest::newRow("password without e-mail") << QStringList{"password"} << "" << false << "";
        // A failure while reading the user counts as no address; the exception must not reach the
        // page that asks.
        QTest::newRow("reading the user fails") << QStringList{"password"} << "p@example.org" << true << "";
    }
    void passwordAccountEmailNeedsAPasswordProvider()
    {
        QFETCH(QStringList, providers);
        QFETCH(QString, email);
        QFETCH(bool, throws);
        QFETCH(QString, expected);
        const auto result = passwordAccountEmail([&]() -> std::optional<IdentityUser> {
            if (throws)
                throw std::runtime_error("no user");
            IdentityUser user;
            user.email = email;
            user.providerIds = providers;
            return user;
        });
        // A missing value and an empty address both come out as an empty string here, which is why
        // the table can write either as "".
        QCOMPARE(result.value_or(QString()), expected);
        // An empty function is accepted and gives no address.
        QVERIFY(!passwordAccountEmail({}));
    }
    void securityPageWithoutPinEnablesOnlyThePinRow()
    {
        openSecurityPage();
        for (const char *name : {"lockRow", "autoLockRow", "lockOnLeaveRow", "systemAuthRow", "confirmSensitiveRow"})
            QVERIFY2(!find(QLatin1String(name))->isEnabled(), name);
        QVERIFY(find(QStringLiteral("pinRow"))->isEnabled());
        QVERIFY(!find(QStringLiteral("passwordResetRow")));
    }
    void weakeningAsksForThePin_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("minutes");   // auto-lock choice, or -1 for the switch itself
        QTest::addColumn<bool>("asks");
        QTest::newRow("lock off") << "lockRow" << -1 << true;
        QTest::newRow("lock on leave off") << "lockOnLeaveRow" << -1 << true;
        QTest::newRow("confirm sensitive off") << "confirmSensitiveRow" << -1 << false;
        // A shorter time makes the lock stricter, so no PIN is asked for.
        QTest::newRow("auto-lock 5 to 3") << "autoLockRow" << 3 << false;
        QTest::newRow("auto-lock 5 to 10") << "autoLockRow" << 10 << true;
        // 0 switches auto-lock off. It is the smallest number but the weakest setting, so
        // comparing the minutes alone would wrongly let it through without the PIN.
        QTest::newRow("auto-lock 5 to off") << "autoLockRow" << 0 << true;
    }
    void weakeningAsksForThePin()
    {
        QFETCH(QString, row);
        QFETCH(int, minutes);
        QFETCH(bool, asks);
        storePin(QStringLiteral("2468"));
        openSecurityPage();
        // A copy of the state, taken before the click. Comparing with it covers all settings, so a
        // side effect on another one would show after cancelling.
        const LocalLockState before = mController->state();
        clickRow(row);
        // The auto-lock row first opens a list of times and the choice there triggers the PIN
        // question. The switches lead to it directly.
        if (minutes >= 0) {
            QTRY_VERIFY(find(QStringLiteral("autoLockDialog")));
            clickVisible(QStringLiteral("autoLock%1").arg(minutes));
        }
        if (!asks) {
            // The change is stored asynchronously, so the test waits for it and only then checks
            // that no PIN dialog came up.
            QTRY_VERIFY(mController->state() != before);
            QVERIFY(!find(QStringLiteral("pinDialog")));
            return;
        }
        // Cancelling the PIN question leaves everything as it was.
        QTRY_VERIFY(find(QStringLiteral("pinDialog")));
        clickVisible(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!find(QStringLiteral("pinDialog")));
        QCOMPARE(mController->state(), before);
        // With the PIN the change is made.
        clickRow(row);
        if (minutes >= 0) {
            QTRY_VERIFY(find(QStringLiteral("autoLockDialog")));
            clickVisible(QStringLiteral("autoLock%1").arg(minutes));
        }
        QTRY_VERIFY(find(QStringLiteral("pinDialog")));
        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("confirmButton"));
        QTRY_VERIFY(mController->state() != before);
    }
    void pinRowAsksThenChangesThePin()
    {
        storePin(QStringLiteral("2468"));
        openSecurityPage();
        clickRow(QStringLiteral("pinRow"));
        QTRY_VERIFY(find(QStringLiteral("pinDialog")));
        // The old PIN is asked for before the form for a new one opens, so an unlocked device is
        // not enough to replace it.
        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("confirmButton"));
        QTRY_VERIFY(find(QStringLiteral("pinSetupScreen")));
        // The change form has its way back and no language button.
        QVERIFY(find(QStringLiteral("pinSetupScreen"))->findChild<QWidget *>(QStringLiteral("backButton")));
        QVERIFY(!find(QStringLiteral("pinSetupScreen"))->findChild<QWidget *>(QStringLiteral("languageButton")));
        typePin(find<PinField>(QStringLiteral("newPinField")), QStringLiteral("135790"));
        typePin(find<PinField>(QStringLiteral("repeatPinField")), QStringLiteral("135790"));
        clickVisible(QStringLiteral("savePinButton"));
        QTRY_VERIFY(!find(QStringLiteral("pinSetupScreen")));
        // Uses the salt from the state after saving, since a hash can be compared only with one
        // made from the same salt.
        QCOMPARE(*mController->state().pinHash, hashParentPin(*mController->state().pinSalt, QStringLiteral("135790")));
        QTRY_VERIFY(find<QLabel>(QStringLiteral("snackBarText")));
        QCOMPARE(find<QLabel>(QStringLiteral("snackBarText"))->text(), currentTexts().pinChanged());
    }
    void passwordResetRowSendsTheEmail()
    {
        openSecurityPage(QStringLiteral("parent@example.org"));
        clickRow(QStringLiteral("passwordResetRow"));
        // The address travels from the account hook through the page to the sending hook, which
        // records it.
        QTRY_COMPARE(mResetSentTo, QStringLiteral("parent@example.org"));
        QTRY_VERIFY(find(QStringLiteral("snackBar")));
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("language");
        QTest::newRow("light") << false << "en";
        QTest::newRow("dark") << true << "en";
        QTest::newRow("light-ar") << false << "ar";
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(QString, language);
        chooseLanguage(language);
        // Builds file names that do not overwrite each other: -light, -dark, and -light-ar for
        // Arabic.
        const QString suffix = (dark ? QStringLiteral("-dark") : QStringLiteral("-light"))
                               + (language == u"en" ? QString() : QLatin1Char('-') + language);
        storePin(QStringLiteral("2468"));
        mPrefs->setBool("tlm.useBio." + kAccount, true);
        // Dark with system authentication offered, light as on this platform.
        mAuth->supported = dark;
        // Where system authentication is offered, a prompt at start would otherwise unlock the
        // root before the lock screen could be saved.
        mAuth->result = false;
        startLock(dark ? Brightness::dark : Brightness::light);
        typePin(pinField(), QStringLiteral("11"));
        clickVisible(QStringLiteral("unlockButton"));
        // Typed after the wrong entry, so the picture shows the error text and a partly filled
        // field together.
        typePin(pinField(), QStringLiteral("12"));
        QVERIFY(tlmtest::saveScreenshot(mRoot.get(), QStringLiteral("lock-screen") + suffix));

        // The two digits typed for the picture are still there, and typePin() would add the right
        // PIN behind them.
        pinField()->clear();
        typePin(pinField(), QStringLiteral("2468"));
        clickVisible(QStringLiteral("unlockButton"));
        QVERIFY(childNameOnScreen());
        // The task is kept in a variable while the dialog is open; its answer is not needed, as
        // the dialog is opened for the picture and then cancelled.
        auto task = openPinDialog(mRoot->navigator(), mController.get(), currentTexts().pinChange());
        QTRY_VERIFY(find(QStringLiteral("pinDialog")));
        typePin(pinField(), QStringLiteral("13"));
        QApplication::processEvents();
        QVERIFY(tlmtest::saveScreenshot(mRoot.get(), QStringLiteral("pin-dialog") + suffix));
        clickVisible(QStringLiteral("cancelButton"));

        SecuritySettingsPage::Account account;
        account.passwordAccountEmail = [] { return std::optional<QString>(QStringLiteral("parent@example.org")); };
        auto *page = new SecuritySettingsPage(mController.get(), account);
        mRoot->navigator()->push(page);
        const QString method = currentTexts().lockMethodFingerprint();
        // The title names the method that the system offers, which the page learns after it has
        // been opened. The labels are searched again on each try until the full text is there.
        const auto shown = [&] {
            const QList<QLabel *> labels = page->findChildren<QLabel *>(QStringLiteral("rowTitle"));
            return std::any_of(labels.cbegin(), labels.cend(),
                               [&](QLabel *l) { return l->text() == currentTexts().lockAllowUnlockingWith(method); });
        };
        QTRY_VERIFY(shown());
        // The row stays visible without system authentication but cannot be used, so the light and
        // the dark pictures differ in this point too.
        QCOMPARE(find(QStringLiteral("systemAuthRow"))->isEnabled(), dark);
        // Leaves a moment for pending layout and painting before the picture is taken.
        QTest::qWait(50);
        QVERIFY(tlmtest::saveScreenshot(mRoot.get(), QStringLiteral("security-page") + suffix));
    }
};

QTEST_MAIN(TestAccountLockScreens)
#include "tst_lock_screens.moc"
