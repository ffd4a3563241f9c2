/*
 * Drives the app's dialogs, the time picker, the letter avatar and the busy button through
 * simulated keys and clicks, and checks what they show and what they give back. A test starts a
 * dialog's coroutine with track, looks up its widgets by object name under the root window, acts
 * on them, then reads the Outcome. Each test function and data row gets a new root window, so no
 * open dialog carries over. Plain checks after a click expect the effect at once, while the QTRY
 * ones run the event loop until it arrives.
 */
#include "app/service/service_failure.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/s.h"
#include "app/kit/clock_dial.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/language_choice.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/devices/replace_code_dialog.h"
#include "app/devices/replace_failed_dialog.h"
#include "app/kit/root_application.h"
#include "app/kit/busy_action_button.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/time_of_day_picker.h"
#include "app/kit/typed_confirm_dialog.h"
#include "app/kit/typed_match.h"
#include "app/account/update_check_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QCoro/QCoroTimer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

// Holds what a tracked task delivered. A bool value reads false before there is an answer, so
// check done first to tell a real false from a dialog that is still open.
template<typename T>
struct Outcome {
    bool done = false;
    T value{};
};

// Runs the task inside a wrapper coroutine that writes its result to outcome. QCoro tasks start at
// once and keep running after the Task object is dropped, so callers can look for the dialog right
// after this returns. The outcome is reached through a bare pointer and must live until the task
// ends.
template<typename T>
void track(QCoro::Task<T> task, Outcome<T> *outcome)
{
    // Task and pointer go in as parameters, not captures: parameters live in the coroutine frame
    // across co_await, while the closure itself is gone when this statement ends.
    [](QCoro::Task<T> t, Outcome<T> *o) -> QCoro::Task<void> {
        o->value = co_await t;
        o->done = true;
    }(std::move(task), outcome);
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RootApplication> m_root;

    // Searches the whole tree below the root, hidden widgets included, and returns nullptr if
    // nothing has that type and name. Some tests use that to show a widget is absent.
    template<typename T = QWidget>
    T *find(const QString &name)
    {
        return m_root->findChild<T *>(name);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Repeated for each test because one of them switches to Vietnamese, while others compare
        // English texts.
        chooseLanguage(QStringLiteral("en"));
        m_root = std::make_unique<RootApplication>();
        m_root->resize(1000, 760);
        m_root->show();
    }
    void cleanup() { m_root.reset(); }

    void typedWordFolding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("DELETE") << "DELETE" << true;
        QTest::newRow("lower case") << "delete" << true;
        QTest::newRow("trailing blank") << "DELETE " << true;
        QTest::newRow("hyphen inside") << "DEL-ETE" << true;
        QTest::newRow("extra letter") << "DELETEX" << false;
        QTest::newRow("last letter missing") << "DELET" << false;
        QTest::newRow("Vietnamese with tone mark") << "xóa" << true;
        QTest::newRow("Vietnamese without mark, spaced") << "x o a" << true;
        // In Telex typing s is the key for the acute tone and in VNI it is 1, so XOAS and xoa1 are
        // the word with its tone key left as a plain character.
        QTest::newRow("Vietnamese xoá variant s") << "XOAS" << true;
        QTest::newRow("Vietnamese with 1") << "xoa1" << true;
        QTest::newRow("Cyrillic look-alike capitals") << QString::fromUtf16(u"ХОА") << true;
        QTest::newRow("Greek look-alikes") << QString::fromUtf16(u"ΧΟΑ") << true;
        QTest::newRow("other script") << QString::fromUtf16(u"削除") << false;
        QTest::newRow("empty") << "" << false;
    }
    void typedWordFolding()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(matchesDeleteWord(typed), matches);
    }

    // Folding turns letters into plain capitals and drops blanks, signs and emoji. Đ has no
    // Unicode decomposition into D and a mark, so stripping marks alone would not give the D of
    // DUONG9. ß is dropped too, not turned into SS.
    void foldKeepsOnlyLettersAndDigits()
    {
        QCOMPARE(foldForTypedMatch(QString::fromUtf16(u"Đường ß 9!")), QStringLiteral("DUONG9"));
        QCOMPARE(foldForTypedMatch(QString::fromUtf16(u"ẵỢ😀")), QStringLiteral("AO"));
    }

    void typedConfirmationEnablesOnlyOnMatch()
    {
        Outcome<bool> outcome;
        track(confirmByTypingDelete(m_root.get(), QStringLiteral("Remove Laptop"), QStringLiteral("Body")), &outcome);
        QCOMPARE(find<QLabel>(QStringLiteral("typedPrompt"))->text(),
                 QStringLiteral("This cannot be undone. Type DELETE to confirm:"));
        auto *field = find<QLineEdit>(QStringLiteral("typedField"));
        auto *confirm = find<QPushButton>(QStringLiteral("confirmButton"));
        QCOMPARE(field->placeholderText(), QStringLiteral("DELETE"));
        QVERIFY(!confirm->isEnabled());
        QTest::keyClicks(field, QStringLiteral("delet"));
        QVERIFY(!confirm->isEnabled());
        // Return must not confirm while the button is disabled: the field holds one letter too few
        // and the task stays pending.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!outcome.done);
        QTest::keyClicks(field, QStringLiteral("e"));
        QCOMPARE(field->text(), QStringLiteral("DELETE"));
        QVERIFY(confirm->isEnabled());
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!confirm->isEnabled());
        // The Vietnamese word confirms in English too.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("xoa"));
        QVERIFY(confirm->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(outcome.done);
        QVERIFY(outcome.value);
    }

    void typedConfirmationAsksForXoaInVietnamese()
    {
        chooseLanguage(QStringLiteral("vi"));
        // Waits until the switch is in force, because the dialog opened next is compared with
        // Vietnamese texts.
        QTRY_COMPARE(currentLanguageCode(), QStringLiteral("vi"));
        Outcome<bool> outcome;
        track(confirmByTypingDelete(m_root.get(), QStringLiteral("T"), QStringLiteral("B")), &outcome);
        QCOMPARE(find<QLineEdit>(QStringLiteral("typedField"))->placeholderText(), QStringLiteral("XOA"));
        QVERIFY(find<QLabel>(QStringLiteral("typedPrompt"))->text().startsWith(u"Việc này không hoàn tác được."));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QVERIFY(outcome.done);
        QVERIFY(!outcome.value);
    }

    // An empty action stands for the Escape key, which has to answer false just as Cancel does.
    void confirmDialogYieldsItsAnswer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirmButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
        QTest::newRow("escape") << "" << false;
    }
    void confirmDialogYieldsItsAnswer()
    {
        QFETCH(QString, action);
        QFETCH(bool, answer);
        Outcome<bool> outcome;
        track(showConfirmDialog(m_root.get(), QStringLiteral("Title"), QStringLiteral("Sure?")), &outcome);
        QCOMPARE(find<QPushButton>(QStringLiteral("confirmButton"))->text(), currentTexts().commonAgree());
        if (action.isEmpty())
            QTest::keyClick(find<QPushButton>(QStringLiteral("confirmButton")), Qt::Key_Escape);
        else
            QTest::mouseClick(find<QPushButton>(action), Qt::LeftButton);
        QVERIFY(outcome.done);
        QCOMPARE(outcome.value, answer);
    }

    // Install needs both the available state and a known release. Available with no release gives
    // no button, and neither does a known release while the state is up to date.
    void updateDialogOffersInstallOnlyForAKnownNewerRelease_data()
    {
        QTest::addColumn<int>("state");  // -1: still checking
        QTest::addColumn<bool>("release");
        QTest::addColumn<bool>("install");
        QTest::newRow("checking") << -1 << false << false;
        QTest::newRow("available with release") << int(UpdateCheck::available) << true << true;
        QTest::newRow("available without release") << int(UpdateCheck::available) << false << false;
        QTest::newRow("up to date") << int(UpdateCheck::upToDate) << true << false;
        QTest::newRow("failed") << int(UpdateCheck::failed) << false << false;
    }
    void updateDialogOffersInstallOnlyForAKnownNewerRelease()
    {
        QFETCH(int, state);
        QFETCH(bool, release);
        QFETCH(bool, install);
        // The dialog gets a pointer to this local, and its install callback refers to installs, so
        // the test closes the dialog and waits until it is gone before both go out of scope.
        UpdateCheckProgress progress;
        int installs = 0;
        auto *dialog = new UpdateCheckDialog(
            &progress, [release]() -> std::optional<QString> { return release ? std::optional<QString>(QStringLiteral("1.2.0")) : std::nullopt; },
            QStringLiteral("1.0.125"), [&installs] { ++installs; });
        showAppDialog(m_root.get(), dialog);
        QVERIFY(find(QStringLiteral("checkingIndicator")));
        // The result is set after the dialog is open, so this checks that it follows a later
        // change; -1 sets nothing and the indicator has to stay.
        if (state >= 0)
            progress.set(UpdateCheck(state));
        QTRY_COMPARE(find(QStringLiteral("checkingIndicator")) != nullptr, state < 0);
        auto *button = find<QPushButton>(QStringLiteral("installButton"));
        // With nothing to install the button does not exist, rather than being disabled.
        QCOMPARE(button != nullptr, install);
        QCOMPARE(find<QLabel>(QStringLiteral("currentVersion"))->text(), currentTexts().aboutVersionText("1.0.125"));
        if (install) {
            QCOMPARE(find<QLabel>(QStringLiteral("updateMessage"))->text(), currentTexts().appUpdateAvailable("1.2.0"));
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(installs, 1);
        }
        QTest::mouseClick(find<QPushButton>(QStringLiteral("closeButton")), Qt::LeftButton);
        QTRY_VERIFY(!find(QStringLiteral("updateCheckDialog")));
    }

    // The code is shown in two groups of four, but the clipboard must hold it without the blank,
    // so the dialog is given both forms.
    void switchCodeCopiesWithoutTheBlank()
    {
        QCOMPARE(shownSwitchCode(QStringLiteral("AB12CD34")), QStringLiteral("AB12 CD34"));
        showAppDialog(m_root.get(), new ReplaceCodeDialog(QStringLiteral("AB12CD34"), shownSwitchCode("AB12CD34")));
        QCOMPARE(find<QLabel>(QStringLiteral("switchCode"))->text(), QStringLiteral("AB12 CD34"));
        QTest::mouseClick(find<QToolButton>(QStringLiteral("copyButton")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("AB12CD34"));
        QCOMPARE(find<QLabel>(QStringLiteral("snackBarText"))->text(), QStringLiteral("Code copied"));
    }

    void switchFailedShowsTheMessage()
    {
        Outcome<QVariant> outcome;
        track(showAppDialog(m_root.get(), new ReplaceFailedDialog(QStringLiteral("Not supported yet"))), &outcome);
        QCOMPARE(find<QLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Switch to a new device"));
        QCOMPARE(find<QLabel>(QStringLiteral("dialogBody"))->text(), QStringLiteral("Not supported yet"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("closeButton")), Qt::LeftButton);
        QVERIFY(outcome.done);
        QVERIFY(!outcome.value.isValid());
    }

    // The colour index is the first UTF-16 unit of the name as given, modulo 5. For "an" that is
    // 97 % 5 = 2, where the capital A shown would give 65 % 5 = 0. A combining accent stays with
    // its letter but does not count: e gives 101 % 5 = 1.
    void letterAvatar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("color");
        QTest::newRow("empty: ? on orange") << "" << "?" << 0;
        QTest::newRow("lower case") << "an" << "A" << int(u'a' % 5);
        QTest::newRow("combining sequence kept whole")
            << QString::fromUtf16(u"e\u0301mile") << QString::fromUtf16(u"E\u0301") << int(u'e' % 5);
        // The emoji is a surrogate pair: the letter keeps both halves, while the colour uses the
        // first one, 0xD83D or 55357, which gives 2.
        QTest::newRow("emoji kept whole") << QString::fromUtf16(u"😀 Bo") << QString::fromUtf16(u"😀") << 0xD83D % 5;
    }
    void letterAvatar()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QFETCH(int, color);
        QCOMPARE(LetterAvatar::letterOf(name), letter);
        QCOMPARE(LetterAvatar::colorIndexOf(name), color);
        QCOMPARE(LetterAvatar::paletteColor(0), QColor(0xD9653B));
    }

    // The start value 425 is 7 * 60 + 5 and shows as 7 and 5. Setting the hour to 21 leaves the
    // minute alone, so OK yields 1265.
    void timePickerYieldsMinutesOrNone()
    {
        Outcome<std::optional<TimeOfDay>> picked;
        track(pickClockTime(m_root.get(), TimeOfDay{425}), &picked);
        QCOMPARE(find<QSpinBox>(QStringLiteral("hourField"))->value(), 7);
        QCOMPARE(find<QSpinBox>(QStringLiteral("minuteField"))->value(), 5);
        find<QSpinBox>(QStringLiteral("hourField"))->setValue(21);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
        QVERIFY(picked.done);
        QCOMPARE(picked.value, TimeOfDay{21 * 60 + 5});

        // The first overlay must be gone, or the lookup below could return it instead of the
        // second picker's.
        QTRY_VERIFY(!m_root->findChild<ModalOverlay *>());
        Outcome<std::optional<TimeOfDay>> dismissed;
        track(pickClockTime(m_root.get(), TimeOfDay{0}), &dismissed);
        QTRY_VERIFY(m_root->findChild<ModalOverlay *>());
        m_root->findChild<ModalOverlay *>()->dismiss();
        QVERIFY(dismissed.done);
        QCOMPARE(dismissed.value, std::nullopt);
    }

    // Hours 9 and 21 point the same way on a clock face, as do 0 and 12, so the rows check that
    // the dial tells such pairs apart.
    void timePickerDial_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::newRow("outer ring") << 9 << 30;
        QTest::newRow("inner ring") << 21 << 45;
        QTest::newRow("midnight") << 0 << 0;
        QTest::newRow("noon") << 12 << 55;
    }
    // The dial is the first entry mode: a click on an hour goes on to the
    // minutes, a click there sets them; the fields follow the dial.
    void timePickerDial()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        Outcome<std::optional<TimeOfDay>> picked;
        track(pickClockTime(m_root.get(), TimeOfDay{7 * 60 + 5}), &picked);
        auto *dial = find<ClockDial>(QStringLiteral("clockDial"));
        QTRY_VERIFY(dial && dial->isVisible());
        QVERIFY(!find<QWidget>(QStringLiteral("keyboardPanel"))->isVisible());
        QCOMPARE(dial->mode(), ClockDial::Mode::hours);
        // The hour's point is asked for while the dial is in hours mode and the minute's point
        // after the switch, so this order matters.
        QTest::mouseClick(dial, Qt::LeftButton, {}, dial->pointOf(hour).toPoint());
        QCOMPARE(dial->mode(), ClockDial::Mode::minutes);
        QCOMPARE(find<QPushButton>(QStringLiteral("dialHourButton"))->text(), QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')));
        QTest::mouseClick(dial, Qt::LeftButton, {}, dial->pointOf(minute).toPoint());
        QCOMPARE(find<QSpinBox>(QStringLiteral("minuteField"))->value(), minute);
        // Typing instead keeps what the dial set.
        QTest::mouseClick(find<QToolButton>(QStringLiteral("timeEntryModeButton")), Qt::LeftButton);
        QVERIFY(find<QWidget>(QStringLiteral("keyboardPanel"))->isVisible());
        QCOMPARE(find<QSpinBox>(QStringLiteral("hourField"))->value(), hour);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("okButton")), Qt::LeftButton);
        QVERIFY(picked.done);
        QCOMPARE(picked.value, TimeOfDay{hour * 60 + minute});
        QTRY_VERIFY(!m_root->findChild<ModalOverlay *>());
    }

    // The action sleeps in 5 ms steps until release is set, so the busy state lasts as long as the
    // test needs to look at it. Then it throws, and the button must leave the busy state and
    // report the failure.
    void busyButtonShowsProgressAndSurvivesFailure()
    {
        bool release = false;
        BusyActionButton button(QStringLiteral("Go"), [&release]() -> QCoro::Task<void> {
            while (!release)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            throw ServiceFailure(ServiceFailure::Kind::offline, QStringLiteral("GET /v1/family: Connection refused"));
        });
        button.show();
        QString failure;
        connect(&button, &BusyActionButton::failed, this, [&failure](const QString &m) { failure = m; });
        QTest::mouseClick(button.findChild<QPushButton *>(QStringLiteral("busyActionLabel")), Qt::LeftButton);
        QVERIFY(button.isBusy());
        QVERIFY(button.findChild<QWidget *>(QStringLiteral("busyIndicator"))->isVisible());
        release = true;
        QTRY_VERIFY(!button.isBusy());
        // The signal carries the translated offline text, not the raw request message inside the
        // exception.
        QCOMPARE(failure, currentCatalogue().commonNoInternetTryLater());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
