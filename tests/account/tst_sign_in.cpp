// The sign-in gate and screen against the identity emulator: e-mail sign-in
// and sign-up, the identity errors on the screen, the password-reset mail,
// the e-mail verification gate, and no secret in the log.
#include "app/account/default_identity_client.h"
#include "app/account/email_verification_gate.h"
#include "app/account/email_verification_screen.h"
#include "app/account/sign_in_gate.h"
#include "app/account/sign_in_screen.h"
#include "app/account/signed_in_frame.h"
#include "app/kit/app_theme.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/rendered_colour.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// The accounts made here all share this password. It has to be distinctive, because
// secretsNeverLogged searches the whole log for it as plain text and a common word could match an
// unrelated line.
const QString kPassword = QStringLiteral("correct horse 42");

using TextOf = std::function<QString()>;

// A Qt message handler is a plain function pointer and cannot carry state, so the collected lines
// live in a global. secretsNeverLogged clears the list before it installs keepMessage.
QStringList gLog;
QtMessageHandler gPreviousHandler = nullptr;
// Stores each message as "category text" and passes it on. The category is not part of the message
// itself, so without the prefix the search for "tlm.identity" would find nothing.
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    gLog.append(QString::fromUtf8(context.category ? context.category : "") + QLatin1Char(' ') + message);
    // Forwarding keeps the messages visible in the test output while the handler is installed.
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}
// Whether the label's text, as the app's style sheet draws it, is in
// `expected` rather than in the plain text colour.
bool drawnIn(QWidget *label, QColor expected)
{
    // The comparison is relative: a label left in the ordinary text colour fails even though
    // antialiasing blurs the exact pixel values.
    return tlmtest::drawnNearer(label, expected, currentTheme().text);
}
} // namespace

// Qt Test runs the private slots in order of declaration. One emulator with its accounts serves
// the whole class, while init and cleanup start and stop the client and gate around every test
// function and every data row.
class TestSignIn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void identityErrorsOnScreen_data();
    void identityErrorsOnScreen();
    void signInTrimsTheAddressOnly();
    void signUpWaitsForVerification();
    void passwordReset_data();
    void passwordReset();
    void busyDisablesOnlyTheSubmitters();
    void restoredSignInSkipsTheScreen();
    void sessionOnlySignInSaidOnce();
    void secretsNeverLogged();

private:
    // Looked up anew at each call, because signing in and out replaces the page. After a sign-out
    // a test waits until this is non-null before it types anything.
    SignInScreen *signInScreen() const { return m_rig.screen(); }

    SignInFixture m_fixture;
    QString m_knownEmail;
    QString m_verifiedEmail;
    SignInRig m_rig;
    // This pointer and m_gate are borrowed from the rig's smart pointers. init sets them again for
    // each row; after cleanup they must not be used.
    RestIdentityClient *m_identity = nullptr;
    SignInGate *m_gate = nullptr;
};

void TestSignIn::initTestCase()
{
    // The app's style sheet, so that colours are drawn as the app draws them.
    applyAppTheme(Brightness::light);
    QString error;
    // A failure in initTestCase makes Qt Test skip the test functions, so a missing emulator is
    // reported once, with its error text.
    QVERIFY2(m_fixture.start(&error), qPrintable(error));
    // This account is used for refused sign-ins, the sign-up clash and the reset mail. Tests that
    // must get past the verification gate use the verified account below.
    m_knownEmail = SignInFixture::uniqueEmail(QStringLiteral("known"));
    QVERIFY(m_fixture.createAccount(m_knownEmail, kPassword));
    m_verifiedEmail = SignInFixture::uniqueEmail(QStringLiteral("verified"));
    QVERIFY(m_fixture.createVerifiedAccount(m_verifiedEmail, kPassword));
}

void TestSignIn::cleanupTestCase()
{
    m_fixture.stop();
}

void TestSignIn::init()
{
    // The function's name goes into the client's options. restoredSignInSkipsTheScreen builds a
    // second client with the same name, and that is how it finds the first client's stored
    // sign-in. The rows of one data-driven test share a name.
    QVERIFY(m_rig.start(m_fixture.options(QString::fromLatin1(QTest::currentTestFunction()))));
    m_identity = m_rig.identity.get();
    m_gate = m_rig.gate.get();
}

void TestSignIn::cleanup()
{
    m_rig.stop();
}

void TestSignIn::identityErrorsOnScreen_data()
{
    QTest::addColumn<bool>("signUp");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    // The expected text is a function, so the catalogue is asked at the moment of comparison and
    // not when the rows are built.
    QTest::addColumn<TextOf>("expected");
    // A wrong password and an unknown address must give the same text, so that the screen does not
    // tell whether an address is registered.
    const TextOf wrong = [] { return currentCatalogue().signInWrongCredentials(); };
    // "known" and "fresh" are key words that the test replaces by real addresses; other values in
    // this column are typed as they stand.
    QTest::newRow("wrong password") << false << "known" << "not the password" << wrong;
    QTest::newRow("unknown e-mail") << false << "nobody@example.com" << kPassword << wrong;
    // The explicit TextOf is needed: a row's value must have exactly the column's type, and a bare
    // lambda has a type of its own.
    QTest::newRow("invalid e-mail") << false << "not-an-address" << kPassword
                                    << TextOf([] { return currentCatalogue().signInInvalidEmail(); });
    QTest::newRow("weak password") << true << "fresh" << "123"
                                   << TextOf([] { return currentCatalogue().signUpPasswordTooShort(); });
    QTest::newRow("e-mail in use") << true << "known" << kPassword
                                   << TextOf([] { return currentCatalogue().accountEmailAlreadyRegistered(); });
}

void TestSignIn::identityErrorsOnScreen()
{
    QFETCH(bool, signUp);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(TextOf, expected);
    if (email == QLatin1String("known"))
        email = m_knownEmail;
    else if (email == QLatin1String("fresh"))
        email = SignInFixture::uniqueEmail(QStringLiteral("weak"));
    SignInScreen *screen = signInScreen();
    if (signUp)
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("signInModeSwitch")), Qt::LeftButton);
    // Checked for both kinds of row: the screen must open in sign-in mode, and one click on the
    // switch must lead to sign-up mode.
    QCOMPARE(screen->isCreatingAccount(), signUp);
    submitSignIn(screen, email, password);
    // Asked at once, without waiting, so the screen must turn busy as part of the submit. This
    // holds for the malformed address and the short password too.
    QVERIFY(screen->isBusy());
    QTRY_VERIFY(!screen->isBusy());
    QCOMPARE(signInErrorLine(screen), expected());
    QVERIFY(drawnIn(screen->findChild<QLabel *>(QStringLiteral("signInError")), currentTheme().error));
    // A refused attempt must leave no half-made sign-in: the client stays signed out and the gate
    // keeps the very same screen object, not a new one.
    QCOMPARE(m_identity->phase(), IdentityClient::Phase::signedOut);
    QCOMPARE(m_gate->page(), screen);
    // The tag is a C string; comparing it with a QByteArray compares the characters instead of the
    // pointers.
    if (QTest::currentDataTag() == QByteArray("wrong password"))
        QVERIFY(tlmtest::saveScreenshot(m_gate, QStringLiteral("sign-in-wrong-password")));
}

void TestSignIn::signInTrimsTheAddressOnly()
{
    // The address loses its blanks; a password with blanks is sent as typed,
    // so the trimmed password is refused.
    submitSignIn(signInScreen(), QStringLiteral("  ") + m_verifiedEmail + QStringLiteral(" "),
                 QStringLiteral(" ") + kPassword);
    // The first submit has one extra blank before the password. If the screen trimmed it, this
    // sign-in would succeed and the error line below would be empty.
    QTRY_VERIFY(!signInScreen()->isBusy());
    QCOMPARE(signInErrorLine(signInScreen()), currentCatalogue().signInWrongCredentials());

    submitSignIn(signInScreen(), QStringLiteral("  ") + m_verifiedEmail + QStringLiteral(" "), kPassword);
    QTRY_VERIFY(qobject_cast<EmailVerificationGate *>(m_gate->page()));
    // The account's address comes back without the two leading blanks and the trailing one that
    // were typed.
    QCOMPARE(m_identity->currentUser()->email, m_verifiedEmail);
    auto *gate = qobject_cast<EmailVerificationGate *>(m_gate->page());
    // The verification gate appears before it has settled its state, so the state is polled. The
    // signed-in frame may be expected only after notNeeded.
    QTRY_COMPARE(gate->state(), EmailVerificationGate::State::notNeeded);
    QVERIFY(qobject_cast<SignedInFrame *>(gate->content()));
}

void TestSignIn::signUpWaitsForVerification()
{
    // A new address for each run keeps the mail count further down exact, since no earlier mail
    // can belong to it.
    const QString email = SignInFixture::uniqueEmail(QStringLiteral("new"));
    QTest::mouseClick(signInScreen()->findChild<QPushButton *>(QStringLiteral("signInModeSwitch")), Qt::LeftButton);
    submitSignIn(signInScreen(), email, kPassword);
    QTRY_VERIFY(qobject_cast<EmailVerificationGate *>(m_gate->page()));
    auto *gate = qobject_cast<EmailVerificationGate *>(m_gate->page());
    // A fresh account is signed in but not verified, so the gate must hold it back here instead of
    // building the signed-in frame.
    QTRY_COMPARE(gate->state(), EmailVerificationGate::State::needed);
    auto *screen = gate->findChild<EmailVerificationScreen *>();
    QVERIFY(screen);
    QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("verificationMessage")));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("verificationMessage"))->text(),
             currentCatalogue().accountConfirmationSentTo(email));
    QVERIFY(tlmtest::saveScreenshot(m_gate, QStringLiteral("email-verification")));

    // Not confirmed yet: the screen stays, with the line in the error colour.
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("verifiedButton")), Qt::LeftButton);
    // The click must start a new query to the service. Without this check the wait below could
    // pass before anything had been asked.
    QVERIFY(screen->isBusy());
    QTRY_VERIFY(!screen->isBusy());
    QCOMPARE(screen->statusText(), currentCatalogue().accountEmailNotConfirmedYet());
    QVERIFY(screen->statusIsError());
    QVERIFY(drawnIn(screen->findChild<QLabel *>(QStringLiteral("verificationStatus")), currentTheme().error));

    // Resend: a second mail, the sent line in the primary colour.
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("resendButton")), Qt::LeftButton);
    QTRY_VERIFY(!screen->isBusy());
    QCOMPARE(screen->statusText(), currentCatalogue().verifyEmailSentAgain());
    QVERIFY(!screen->statusIsError());
    QVERIFY(drawnIn(screen->findChild<QLabel *>(QStringLiteral("verificationStatus")), currentTheme().accent));
    // Two codes are expected: the mail sent for the sign-up and the one from the resend button. A
    // count of 1 would mean that the button showed its notice without sending.
    QCOMPARE(m_fixture.emulator.oobCodes(email).size(), 2);

    // The parent opens the link; "I've confirmed" lets them in.
    QVERIFY(m_fixture.confirmEmail(email));
    // The test presses the button itself after the confirmation, the same button that was refused
    // above, so its answer must be asked for again and not remembered.
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("verifiedButton")), Qt::LeftButton);
    QTRY_COMPARE(gate->state(), EmailVerificationGate::State::notNeeded);
    QVERIFY(qobject_cast<SignedInFrame *>(gate->content()));
}

void TestSignIn::passwordReset_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty field") << "" << false;
    // Three blanks must count as an empty field: the prompt is shown and no request for a mail
    // goes out.
    QTest::newRow("only blanks") << "   " << false;
    QTest::newRow("known address") << "known" << true;
}

void TestSignIn::passwordReset()
{
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    const QString email = typed == QLatin1String("known") ? m_knownEmail : typed;
    // The account is shared with the other tests, so the mails are counted relative to this
    // starting value. A reset must add exactly one.
    const qsizetype before = m_fixture.emulator.oobCodes(m_knownEmail).size();
    SignInScreen *screen = signInScreen();
    QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("emailField")), email);
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("forgotPasswordButton")), Qt::LeftButton);
    if (!sent) {
        QTRY_COMPARE(signInErrorLine(screen), currentCatalogue().signInResetPasswordPrompt());
        QCOMPARE(m_fixture.emulator.oobCodes(m_knownEmail).size(), before);
        return;
    }
    const QString notice = currentCatalogue().passwordResetEmailSent(m_knownEmail);
    // QTRY_VERIFY evaluates its expression at every poll, so the lambda searches again each time.
    // It goes through the gate's labels because the notice is not in the screen's error line, and
    // it ignores hidden ones.
    QTRY_VERIFY([&] {
        for (QLabel *label : m_gate->findChildren<QLabel *>())
            if (label->text() == notice && label->isVisible())
                return true;
        return false;
    }());
    const auto codes = m_fixture.emulator.oobCodes(m_knownEmail);
    QCOMPARE(codes.size(), before + 1);
    QCOMPARE(codes.last().requestType, QStringLiteral("PASSWORD_RESET"));
    // Success must not be shown in the error line, and asking for a reset must not leave the form
    // locked.
    QCOMPARE(signInErrorLine(screen), QString());
    QVERIFY(!screen->isBusy());
}

void TestSignIn::busyDisablesOnlyTheSubmitters()
{
    SignInScreen *screen = signInScreen();
    // A wrong password is used on purpose: the screen stays in place after the reply, so its
    // buttons can be examined again when it is no longer busy.
    submitSignIn(screen, m_knownEmail, QStringLiteral("wrong once more"));
    QVERIFY(screen->isBusy());
    QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("signInSubmit"))->isEnabled());
    QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("googleSignInButton"))->isEnabled());
    // Switching mode and asking for a reset stay possible during a pending sign-in; the two
    // buttons that would start a second one do not.
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("signInModeSwitch"))->isEnabled());
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("forgotPasswordButton"))->isEnabled());
    QTRY_VERIFY(!screen->isBusy());
    QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("signInSubmit"))->isEnabled());
}

void TestSignIn::restoredSignInSkipsTheScreen()
{
    // A second client restoring the first one's sign-in: the gate shows the
    // logo first, then the signed-in frame, never the sign-in screen.
    tlmtest::runTask(m_identity->signInWithEmailAndPassword(m_verifiedEmail, kPassword));
    // Restoring needs a stored sign-in. Without a credential store there is nothing to restore, so
    // the test is skipped and not failed.
    if (!m_identity->credentialStoreAvailable())
        QSKIP("no credential store in this session (run under scripts/with-session)");
    RestIdentityClient restored(m_fixture.options(QStringLiteral("restoredSignInSkipsTheScreen")));
    // The gate holds on to the client, which is declared first and therefore destroyed after it.
    SignInGate gate(restored);
    bool sawSignInScreen = false;
    QVERIFY(gate.findChild<QWidget *>(QStringLiteral("signInLoading")));
    // Each poll first notes whether a sign-in screen exists, then looks for the verification gate.
    // The flag keeps its value, so a screen seen at one poll still fails the test after it has
    // gone.
    QTRY_VERIFY([&] {
        sawSignInScreen = sawSignInScreen || gate.findChild<SignInScreen *>();
        return qobject_cast<EmailVerificationGate *>(gate.page()) != nullptr;
    }());
    QVERIFY(!sawSignInScreen);
}

void TestSignIn::sessionOnlySignInSaidOnce()
{
    // Without a credential store the sign-in still works for the session,
    // and the gate says so once, not on every attempt.
    const QString notice = currentCatalogue().signInSessionOnly();
    // Counts the labels with the notice, shown or hidden; each comparison adds 0 or 1.
    const auto shown = [&] {
        int count = 0;
        for (QLabel *label : m_gate->findChildren<QLabel *>())
            count += label->text() == notice;
        return count;
    };
    submitSignIn(signInScreen(), m_verifiedEmail, kPassword);
    QTRY_VERIFY(qobject_cast<EmailVerificationGate *>(m_gate->page()));
    // The skip comes after the sign-in, so that part is checked in both kinds of session.
    if (m_identity->credentialStoreAvailable())
        QSKIP("a credential store answers in this session");
    QTRY_COMPARE(shown(), 1);
    QVERIFY(tlmtest::saveScreenshot(m_gate, QStringLiteral("session-only-notice")));
    tlmtest::runTask(m_identity->signOut());
    QTRY_VERIFY(signInScreen());
    submitSignIn(signInScreen(), m_verifiedEmail, kPassword);
    QTRY_VERIFY(qobject_cast<EmailVerificationGate *>(m_gate->page()));
    // Nothing signals that a notice will not come, so a late one gets 200 ms to appear. The count
    // may then be 0 or 1, depending on whether the first notice is still there; 2 would be a
    // repeat.
    QTest::qWait(200);
    QVERIFY(shown() <= 1);
}

void TestSignIn::secretsNeverLogged()
{
    // Debug output is switched on for every category, so that the most talkative log is the one
    // searched.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    gLog.clear();
    gPreviousHandler = qInstallMessageHandler(keepMessage);
    submitSignIn(signInScreen(), m_verifiedEmail, kPassword);
    QTRY_VERIFY(qobject_cast<EmailVerificationGate *>(m_gate->page()));
    // Fetched while the handler is installed, so what the client logs about the token is searched
    // as well. It must happen before the sign-out, after which there is no token.
    const QString token = tlmtest::runTask(m_identity->idTokenResult(true)).token;
    tlmtest::runTask(m_identity->signOut());
    QTRY_VERIFY(signInScreen());
    // The handler and the filter go back before the checks, because a failing check leaves the
    // function at once.
    qInstallMessageHandler(gPreviousHandler);
    QLoggingCategory::setFilterRules(QString());
    const QString log = gLog.join(QLatin1Char('\n'));
    // Guards against an empty success: a log without the client's lines would pass the searches
    // below without proving anything.
    QVERIFY2(log.contains(QLatin1String("tlm.identity")), "the identity client logged nothing");
    QVERIFY(!token.isEmpty());
    QVERIFY(!log.contains(kPassword));
    QVERIFY(!log.contains(token));
    // Every token of the service is a JWT or an opaque refresh token; none
    // appears, whole or in part.
    QVERIFY(!log.contains(QLatin1String("eyJ")));
    // The middle part of the token, "b" in "a.b.c", is the payload with the user's claims. It is
    // searched for on its own in case a line carries a piece of the token.
    QVERIFY(!log.contains(token.section(QLatin1Char('.'), 1, 1)));
}

QTEST_MAIN(TestSignIn)
#include "tst_sign_in.moc"
