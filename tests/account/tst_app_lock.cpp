// The application's local lock around a signed-in parent, as the program
// wires it: the first sign-in asks for a PIN before any family data shows,
// the lock then steps aside, and signing out takes the lock with the frame.
#include "app/account/app_lock.h"
#include "app/account/default_identity_client.h"
#include "app/account/pin_field.h"
#include "app/account/sign_in_gate.h"
#include "app/account/sign_in_screen.h"
#include "app/account/signed_in_frame.h"
#include "app/account/signed_in_home.h"
#include "app/home/home_screen.h"
#include "app/kit/root_application.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kPassword = QStringLiteral("family pass 7");
const QString kChildName = QStringLiteral("Minh");

// Whether any visible label or button of the root shows the child's name.
bool childNameOnScreen(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text().contains(kChildName))
            return true;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text().contains(kChildName))
            return true;
    return false;
}

template<typename T = QWidget>
T *visible(QWidget *root, const QString &name)
{
    for (T *widget : root->findChildren<T *>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}
} // namespace

class TestAppLock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(m_fixture.start(&error, SignInFixture::withFamily), qPrintable(error));
        m_email = SignInFixture::uniqueEmail(QStringLiteral("locked"));
        QVERIFY(m_fixture.createVerifiedAccount(m_email, kPassword));
        installSignedInHome();
        installAppLock();
    }
    void cleanupTestCase()
    {
        SignedInFrame::setStartHook({});
        SignedInFrame::setContentBuilder({});
        m_fixture.stop();
    }

    void firstSignInAsksForAPinAndSignOutTakesTheLock()
    {
        RestIdentityClient identity(m_fixture.options(QStringLiteral("appLock")));
        setDefaultIdentityClient(&identity);
        // Hosted inside a window of its own, as the program's host does.
        auto host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *root = new RootApplication([&identity] { return new SignInGate(identity); }, host.get());
        layout->addWidget(root);
        host->resize(1100, 800);
        host->show();
        QTRY_VERIFY_WITH_TIMEOUT(visible<SignInScreen>(root, QStringLiteral("signInScreen")), 10000);
        submitSignIn(visible<SignInScreen>(root, QStringLiteral("signInScreen")), m_email, kPassword);

        // The frame is there, but the PIN comes first and covers the family.
        QTRY_VERIFY_WITH_TIMEOUT(root->findChild<SignedInFrame *>(), 10000);
        QTRY_VERIFY(visible(root, QStringLiteral("pinSetupScreen")));
        QTRY_VERIFY(root->findChild<HomeScreen *>());
        QTest::qWait(200);
        QVERIFY(!childNameOnScreen(root));

        for (const QString &name : {QStringLiteral("newPinField"), QStringLiteral("repeatPinField")}) {
            auto *field = visible<PinField>(root, name);
            QVERIFY2(field, qPrintable(name));
            field->input()->setFocus();
            QTest::keyClicks(field->input(), QStringLiteral("2468"));
        }
        auto *save = visible<QAbstractButton>(root, QStringLiteral("savePinButton"));
        QVERIFY(save);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!visible(root, QStringLiteral("pinSetupScreen")));
        QTRY_VERIFY_WITH_TIMEOUT(childNameOnScreen(root), 10000);

        // Signing out drops the frame and its lock; the sign-in screen shows.
        tlmtest::runTask(identity.signOut());
        QTRY_VERIFY(!root->findChild<SignedInFrame *>());
        QTRY_VERIFY(root->findChild<SignInScreen *>() && root->findChild<SignInScreen *>()->isVisible());
        QVERIFY(!visible(root, QStringLiteral("lockScreen")));
        QVERIFY(!visible(root, QStringLiteral("pinSetupScreen")));
        host.reset();
        setDefaultIdentityClient(nullptr);
    }

private:
    SignInFixture m_fixture;
    QString m_email;
};

QTEST_MAIN(TestAppLock)
#include "tst_app_lock.moc"
