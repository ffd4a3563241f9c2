// Account deletion against the identity emulator and the family double:
// acknowledgement, type-to-confirm, the family service's removal, the
// identity account's removal and the sign-out, and the failures that keep
// the parent on the screen.
#include "app/service/api/account_api.h"
#include "app/account/account_deletion_screen.h"
#include "app/account/default_identity_client.h"
#include "app/account/sign_in_screen.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/service/service_client.h"
#include "app/kit/root_application.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
const QString kPassword = QStringLiteral("deletion pass 9");
}

// The emulator and the family double run once for the whole class, while init() and cleanup() give
// every test, and every data row, a new account, client and window. The tests press the button on
// m_screen, answer its dialog through typeIntoConfirmDialog(), then compare the screen, the
// identity phase and the requests the double recorded.
class TestAccountDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void warningFollowsTheRole_data();
    void warningFollowsTheRole();
    void deleteNeedsAcknowledgementAndTypedWord();
    void serviceErrorKeepsTheParentSignedIn();
    void deletesBothAccountsAndSignsOut();

private:
    // True once the word is typed and the confirm button pressed; false when the dialog, its field
    // or an enabled button is missing.
    bool typeIntoConfirmDialog(const QString &word);

    SignInFixture m_fixture;
    // Borrowed from m_fixture, which owns the double.
    FamilyServiceDouble *m_family = nullptr;
    QString m_email;
    // These three depend on each other in this order: the service client reads tokens from the
    // identity client, and the API object refers to the service client.
    std::unique_ptr<RestIdentityClient> m_identity;
    std::unique_ptr<ServiceClient> m_client;
    std::unique_ptr<AccountApi> m_account;
    QWidget *m_window = nullptr;
    // A child of m_window, deleted with it.
    AccountDeletionScreen *m_screen = nullptr;
};

void TestAccountDeletion::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.start(&error, SignInFixture::withFamily), qPrintable(error));
    m_family = m_fixture.family.get();
}

void TestAccountDeletion::cleanupTestCase()
{
    m_fixture.stop();
}

void TestAccountDeletion::init()
{
    m_email = SignInFixture::uniqueEmail(QStringLiteral("leaving"));
    QVERIFY(m_fixture.createVerifiedAccount(m_email, kPassword));
    // The credential key is the test function's name, so both rows of a data-driven test use the
    // same key; the sign-out in cleanup() separates them.
    m_identity = std::make_unique<RestIdentityClient>(
        m_fixture.options(QString::fromLatin1(QTest::currentTestFunction())));
    setDefaultIdentityClient(m_identity.get());
    tlmtest::runTask(m_identity->signInWithEmailAndPassword(m_email, kPassword));
    // The token callback holds a plain pointer and does not keep the identity client alive, so
    // m_client has to be destroyed before m_identity.
    RestIdentityClient *identity = m_identity.get();
    m_client = std::make_unique<ServiceClient>([identity] { return identity->currentIdentityToken(); });
    m_account = std::make_unique<AccountApi>(*m_client);
    m_window = new QWidget;
    m_window->resize(700, 800);
    // true makes this an owner's screen, as in the owner row of warningFollowsTheRole().
    m_screen = new AccountDeletionScreen(*m_account, true, m_window);
    m_screen->resize(700, 800);
    m_window->show();
    m_screen->show();
    // Requests made during the set-up would otherwise count in the tests that check how many
    // arrived or which came last.
    m_family->clearRequests();
}

void TestAccountDeletion::cleanup()
{
    // The screen refers to *m_account, so the window that owns it goes first; the objects below
    // then go in the reverse order of their creation.
    delete m_window;
    m_window = nullptr;
    tlmtest::runTask(m_identity->signOut()); // also waits for one in flight
    setDefaultIdentityClient(nullptr);
    m_account.reset();
    m_client.reset();
    m_identity.reset();
}

bool TestAccountDeletion::typeIntoConfirmDialog(const QString &word)
{
    QWidget *dialog = nullptr;
    // The dialog opens some time after the click, so the lookup is repeated for up to 20 seconds,
    // and the predicate stores the found widget in dialog.
    if (!QTest::qWaitFor([&] { return (dialog = m_window->findChild<QWidget *>(QStringLiteral("typedConfirmDialog"))); }, 20000))
        return false;
    auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("typedField"));
    if (!field)
        return false;
    QTest::keyClicks(field, word);
    auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"));
    // A wrong word ends here with the dialog still open and the typed text in it; the caller has
    // to close it.
    if (!confirm || !confirm->isEnabled())
        return false;
    QTest::mouseClick(confirm, Qt::LeftButton);
    return true;
}

void TestAccountDeletion::warningFollowsTheRole_data()
{
    QTest::addColumn<bool>("owner");
    QTest::newRow("owner") << true;
    QTest::newRow("member") << false;
}

void TestAccountDeletion::warningFollowsTheRole()
{
    QFETCH(bool, owner);
    // A separate screen without a parent widget, because the one from init() always has the
    // owner's role.
    AccountDeletionScreen screen(*m_account, owner);
    screen.show();
    const QString expected = owner ? currentCatalogue().accountDeleteOwnerWarning()
                                   : currentCatalogue().accountDeleteCoManagerWarning();
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("deletionWarning"))->text(), expected);
    // "This cannot be undone" is said once: the owner's warning ends with it.
    int undone = 0;
    // Occurrences are summed over all labels: a warning that ends with the sentence plus a
    // separate label repeating it would give 2.
    for (QLabel *label : screen.findChildren<QLabel *>())
        undone += label->text().count(currentCatalogue().commonCannotBeUndone());
    QCOMPARE(undone, 1);
    // The delete button leads with its icon while nothing runs.
    QVERIFY(screen.findChild<QPushButton *>(QStringLiteral("deleteAccountButton"))
                ->findChild<QLabel *>(QStringLiteral("deletionIcon")));
}

void TestAccountDeletion::deleteNeedsAcknowledgementAndTypedWord()
{
    auto button = [this] { return m_screen->findChild<QPushButton *>(QStringLiteral("deleteAccountButton")); };
    QVERIFY(!button()->isEnabled());
    // Ticking the box only enables the button; the typed word is asked for after the click.
    m_screen->findChild<QCheckBox *>(QStringLiteral("deletionAcknowledge"))->setChecked(true);
    QTRY_VERIFY(button()->isEnabled());
    QVERIFY(tlmtest::saveScreenshot(m_window, QStringLiteral("account-deletion")));
    QTest::mouseClick(button(), Qt::LeftButton);
    // A wrong word keeps the dialog's button disabled; cancelling changes nothing.
    QVERIFY(!typeIntoConfirmDialog(QStringLiteral("DELET")));
    // The helper also returns false when no dialog appeared at all, so this lookup proves that the
    // word was what it refused.
    QWidget *dialog = m_window->findChild<QWidget *>(QStringLiteral("typedConfirmDialog"));
    QVERIFY(dialog);
    QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("typedField")), Qt::Key_Escape);
    QTRY_VERIFY(!m_window->findChild<QWidget *>(QStringLiteral("typedConfirmDialog")));
    QVERIFY(!m_screen->isBusy());
    QCOMPARE(m_screen->errorText(), std::nullopt);
    // Counted since init() cleared the list: neither opening nor cancelling the dialog reached the
    // family service.
    QCOMPARE(m_family->requests().size(), 0);
    QCOMPARE(m_identity->phase(), IdentityClient::Phase::signedIn);
}

void TestAccountDeletion::serviceErrorKeepsTheParentSignedIn()
{
    // The reply is set before the click, so the deletion request meets the 503.
    m_family->route("DELETE", QStringLiteral("/v1/account"),
                    FamilyReply::error(503, QStringLiteral("maintenance")));
    m_screen->findChild<QCheckBox *>(QStringLiteral("deletionAcknowledge"))->setChecked(true);
    QTRY_VERIFY(m_screen->findChild<QPushButton *>(QStringLiteral("deleteAccountButton"))->isEnabled());
    QTest::mouseClick(m_screen->findChild<QPushButton *>(QStringLiteral("deleteAccountButton")), Qt::LeftButton);
    QVERIFY(typeIntoConfirmDialog(QStringLiteral("DELETE")));
    // Waiting for the error first matters: the screen is also not busy before a deletion starts,
    // so the busy check alone could pass too early.
    QTRY_VERIFY(m_screen->errorText().has_value());
    QTRY_VERIFY(!m_screen->isBusy());
    QVERIFY(m_screen->findChild<QLabel *>(QStringLiteral("deletionError")));
    QCOMPARE(m_identity->phase(), IdentityClient::Phase::signedIn);
    // The identity account is still there.
    tlmtest::runTask(m_identity->reload());
    // The user is read after a reload, so the address compared is not just the one left over from
    // the sign-in.
    QCOMPARE(m_identity->currentUser()->email, m_email);
}

void TestAccountDeletion::deletesBothAccountsAndSignsOut()
{
    m_family->route("DELETE", QStringLiteral("/v1/account"), FamilyReply::empty(204));
    m_screen->findChild<QCheckBox *>(QStringLiteral("deletionAcknowledge"))->setChecked(true);
    QTRY_VERIFY(m_screen->findChild<QPushButton *>(QStringLiteral("deleteAccountButton"))->isEnabled());
    QTest::mouseClick(m_screen->findChild<QPushButton *>(QStringLiteral("deleteAccountButton")), Qt::LeftButton);
    // Lower case on purpose: the test above types "DELETE", and the helper succeeds only if the
    // dialog enables its button for this spelling too.
    QVERIFY(typeIntoConfirmDialog(QStringLiteral("delete")));
    QTRY_COMPARE(m_identity->phase(), IdentityClient::Phase::signedOut);
    // The phase turns at the first of the deletion's sign-outs; the screen
    // signs out once more and removes the stored sign-in after it. The test
    // ends only when all of it is done, so no step of it outlives the
    // identity client the cleanup destroys.
    QTRY_VERIFY(!m_screen->isBusy());
    QCOMPARE(m_screen->errorText(), std::nullopt);
    // As the last request recorded, the DELETE was not followed by any other call to the family
    // service.
    QCOMPARE(m_family->lastRequest().method, QByteArray("DELETE"));
    QCOMPARE(m_family->lastRequest().path, QStringLiteral("/v1/account"));
    // The identity account is gone: signing in again is refused.
    const QJsonObject again = m_fixture.emulator.callIdentity(
        QStringLiteral("accounts:signInWithPassword"),
        {{QLatin1String("email"), m_email}, {QLatin1String("password"), kPassword},
         {QLatin1String("returnSecureToken"), true}});
    // The emulator's refusal comes back as a JSON object with an "error" member, which a
    // successful sign-in does not have.
    QVERIFY(again.contains(QLatin1String("error")));
}

QTEST_MAIN(TestAccountDeletion)
#include "tst_account_deletion.moc"
