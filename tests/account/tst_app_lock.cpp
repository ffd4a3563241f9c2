// The application's local lock around a signed-in parent, as the program
// wires it: the first sign-in asks for a PIN before any family data shows,
// the lock then steps aside, and signing out takes the lock with the frame.
#include "app/account/app_local_lock.h"
#include "app/account/app_lock.h"
#include "app/account/local_lock_controller.h"
#include "app/account/store_lock_preferences.h"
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
#include "tests/support/family/family_members_player.h"
#include "tests/support/family/family_service_double.h"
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

// Whether any label or button of the root shows the child's name: a
// visible one only, or also one laid out but hidden.
bool childNameOnScreen(QWidget *root, bool visibleOnly = true)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if ((label->isVisible() || !visibleOnly) && label->text().contains(kChildName))
            return true;
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if ((button->isVisible() || !visibleOnly) && button->text().contains(kChildName))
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

void typePin(QWidget *root, const QString &fieldName, const QString &pin)
{
    QWidget *screen = visible(root, fieldName);
    QVERIFY2(screen, qPrintable(fieldName));
    auto *field = qobject_cast<PinField *>(screen);
    if (!field)
        field = screen->findChild<PinField *>();
    QVERIFY(field);
    field->input()->setFocus();
    field->input()->clear();
    QTest::keyClicks(field->input(), pin);
}

void click(QWidget *root, const QString &name)
{
    auto *button = visible<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// This computer forgets the account's lock settings, as a fresh
// installation of the app on another computer has none.
void forgetLocalLockSettings(const QString &accountId)
{
    StoreLockPreferences preferences;
    for (const char *name : {"pinHash", "pinSalt", "pinAt", "useBio", "confirmSensitive", "lockEnabled",
                             "lockOnLeave", "idleMin", "pinFails", "pinLockedUntil"})
        preferences.removePreference(QLatin1String("tlm.") + QLatin1String(name) + QLatin1Char('.') + accountId);
}

// The app as the host holds it: a root application in a window of its own.
struct AppWindow {
    explicit AppWindow(IdentityClient &identity)
        : host(std::make_unique<QWidget>())
    {
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        root = new RootApplication([&identity] { return new SignInGate(identity); }, host.get());
        layout->addWidget(root);
        host->resize(1100, 800);
        host->show();
    }
    std::unique_ptr<QWidget> host;
    RootApplication *root = nullptr;
};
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
        // The service's copy of the parent PIN lives here.
        m_members = std::make_unique<FamilyMembersPlayer>(*m_fixture.family);
        installSignedInHome();
        installAppLock();
    }
    void cleanupTestCase()
    {
        SignedInFrame::setStartHook({});
        SignedInFrame::setContentBuilder({});
        m_members.reset();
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
        QTRY_VERIFY_WITH_TIMEOUT(visible<SignInScreen>(root, QStringLiteral("signInScreen")), TLM_CONDITION_WAIT_MS);
        submitSignIn(visible<SignInScreen>(root, QStringLiteral("signInScreen")), m_email, kPassword);

        // The frame is there, but the PIN comes first and covers the family.
        QTRY_VERIFY_WITH_TIMEOUT(root->findChild<SignedInFrame *>(), TLM_CONDITION_WAIT_MS);
        QTRY_VERIFY(visible(root, QStringLiteral("pinSetupScreen")));
        QTRY_VERIFY(root->findChild<HomeScreen *>());
        // The family is loaded and laid out beneath the PIN, yet none of it shows.
        QTRY_VERIFY_WITH_TIMEOUT(childNameOnScreen(root, false), TLM_CONDITION_WAIT_MS);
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
        QTRY_VERIFY_WITH_TIMEOUT(childNameOnScreen(root), TLM_CONDITION_WAIT_MS);

        // Signing out drops the frame and its lock; the sign-in screen shows.
        tlmtest::runTask(identity.signOut());
        QTRY_VERIFY(!root->findChild<SignedInFrame *>());
        QTRY_VERIFY(root->findChild<SignInScreen *>() && root->findChild<SignInScreen *>()->isVisible());
        QVERIFY(!visible(root, QStringLiteral("lockScreen")));
        QVERIFY(!visible(root, QStringLiteral("pinSetupScreen")));
        host.reset();
        setDefaultIdentityClient(nullptr);
    }

    // The PIN is kept on the family service: setting, changing and forgetting
    // it reach the service, and a fresh installation signing in to the same
    // account asks for that PIN rather than for a new one.
    void pinIsSharedThroughTheService()
    {
        const QString email = SignInFixture::uniqueEmail(QStringLiteral("shared"));
        QVERIFY(m_fixture.createVerifiedAccount(email, kPassword));
        RestIdentityClient identity(m_fixture.options(QStringLiteral("sharedPin")));
        setDefaultIdentityClient(&identity);
        auto servicePin = [this] { return m_fixture.family->state().pin.toObject(); };
        auto signIn = [&](AppWindow &app) {
            QTRY_VERIFY_WITH_TIMEOUT(visible<SignInScreen>(app.root, QStringLiteral("signInScreen")), TLM_CONDITION_WAIT_MS);
            submitSignIn(visible<SignInScreen>(app.root, QStringLiteral("signInScreen")), email, kPassword);
            QTRY_VERIFY_WITH_TIMEOUT(app.root->findChild<SignedInFrame *>(), TLM_CONDITION_WAIT_MS);
        };
        QString accountId;
        {
            AppWindow app(identity);
            signIn(app);
            accountId = app.root->findChild<SignedInFrame *>()->userId();
            QTRY_VERIFY(visible(app.root, QStringLiteral("pinSetupScreen")));
            typePin(app.root, QStringLiteral("newPinField"), QStringLiteral("2468"));
            typePin(app.root, QStringLiteral("repeatPinField"), QStringLiteral("2468"));
            click(app.root, QStringLiteral("savePinButton"));
            QTRY_VERIFY_WITH_TIMEOUT(!servicePin().isEmpty(), TLM_CONDITION_WAIT_MS);
            QCOMPARE(servicePin().value("hash").toString(), *appLocalLock().state().pinHash);
            QCOMPARE(servicePin().value("salt").toString(), *appLocalLock().state().pinSalt);
            QVERIFY(servicePin().value("at").toString().endsWith(QLatin1Char('Z')));

            // Changing the PIN replaces the service's copy.
            const QString firstHash = servicePin().value("hash").toString();
            tlmtest::runTask(appLocalLock().setParentPin(QStringLiteral("1357")));
            // The upload may outlast the app's limit on a busy machine and land later.
            QTRY_VERIFY_WITH_TIMEOUT(servicePin().value("hash").toString() != firstHash, TLM_CONDITION_WAIT_MS);
            QCOMPARE(servicePin().value("hash").toString(), *appLocalLock().state().pinHash);
            tlmtest::runTask(identity.signOut());
            QTRY_VERIFY(!app.root->findChild<SignedInFrame *>());
        }
        QVERIFY(!appLocalLock().pinService());

        // Another computer: nothing local, the service's PIN locks the app.
        forgetLocalLockSettings(accountId);
        {
            AppWindow app(identity);
            signIn(app);
            QTRY_VERIFY_WITH_TIMEOUT(visible(app.root, QStringLiteral("lockScreen")), TLM_CONDITION_WAIT_MS);
            QVERIFY(!visible(app.root, QStringLiteral("pinSetupScreen")));
            typePin(app.root, QStringLiteral("lockScreen"), QStringLiteral("1357"));
            click(app.root, QStringLiteral("unlockButton"));
            QTRY_VERIFY(!visible(app.root, QStringLiteral("lockScreen")));
            tlmtest::runTask(identity.signOut());
            QTRY_VERIFY(!app.root->findChild<SignedInFrame *>());
        }

        // The service cannot give its copy: the local PIN still locks. Then
        // forgetting the PIN removes the service's copy too and signs out.
        m_fixture.family->route("GET", QStringLiteral("/v1/me/pin"), FamilyReply::error(503, QStringLiteral("down")));
        {
            AppWindow app(identity);
            signIn(app);
            QTRY_VERIFY_WITH_TIMEOUT(visible(app.root, QStringLiteral("lockScreen")), TLM_CONDITION_WAIT_MS);
            click(app.root, QStringLiteral("forgotPinButton"));
            QTRY_VERIFY(visible(app.root, QStringLiteral("forgotPinDialog")));
            click(app.root, QStringLiteral("confirmButton"));
            QTRY_VERIFY_WITH_TIMEOUT(m_fixture.family->state().pin.isNull(), TLM_CONDITION_WAIT_MS);
            QTRY_VERIFY(!appLocalLock().state().hasPin());
            QTRY_VERIFY_WITH_TIMEOUT(visible<SignInScreen>(app.root, QStringLiteral("signInScreen")), TLM_CONDITION_WAIT_MS);
        }
        setDefaultIdentityClient(nullptr);
    }

private:
    SignInFixture m_fixture;
    std::unique_ptr<FamilyMembersPlayer> m_members;
    QString m_email;
};

QTEST_MAIN(TestAppLock)
#include "tst_app_lock.moc"
