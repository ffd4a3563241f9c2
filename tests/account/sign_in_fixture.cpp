/*
 * Starts the identity emulator and, on request, a family-service double, and publishes their
 * addresses through environment variables. Accounts are then created and confirmed with direct
 * calls to the emulator's identity endpoints, without going through the application's own client.
 * SignInRig puts a real client and a visible sign-in gate on top, and the free functions drive its
 * screen by object name. The fixture has to be started before options() is called, because the
 * base URLs are taken from the emulator.
 */
#include "tests/account/sign_in_fixture.h"

#include "app/account/default_identity_client.h"
#include "app/account/sign_in_gate.h"
#include "app/account/sign_in_screen.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUuid>

// Defined here because the unique_ptr members need the complete family types to delete them, and
// the header only forward-declares those.
SignInFixture::SignInFixture() = default;
SignInFixture::~SignInFixture() = default;

static bool startFamilyDouble(SignInFixture &fixture, QString *error)
{
    auto &familyTls = fixture.familyTls;
    auto &family = fixture.family;
    familyTls = std::make_unique<FamilyTlsFixture>();
    if (!familyTls->isValid()) {
        *error = familyTls->errorText();
        return false;
    }
    // The server takes its TLS configuration from familyTls, so that one is built first; as the
    // later member, family is also destroyed first.
    family = std::make_unique<FamilyServiceDouble>(familyTls->serverConfiguration());
    if (!family->listen()) {
        *error = QStringLiteral("the family double could not listen");
        return false;
    }
    qputenv("TLM_SERVICE_URL", family->baseUrl().toUtf8());
    qputenv("TLM_SERVICE_CA", familyTls->caPemPath().toUtf8());
    qunsetenv("TLM_SERVICE_DOMAIN");
    return true;
}

bool SignInFixture::start(QString *error, Services services)
{
    publishCatalogue(lookupCatalogue(u"en"));
    if (!emulator.start(error))
        return false;
    qputenv("TLM_IDENTITY_URL", emulator.identityBaseUrl().toUtf8());
    qputenv("TLM_SECURETOKEN_URL", emulator.secureTokenBaseUrl().toUtf8());
    // Signed-in frames load their family from here, never from the real
    // service; tests that need a family start the double on its own address.
    qputenv("TLM_SERVICE_URL", "https://127.0.0.1:9");
    // identityOnly ends here and leaves the service address at the local port set above;
    // withFamily replaces it with the double's own address.
    return services == identityOnly || startFamilyDouble(*this, error);
}

void SignInFixture::stop()
{
    // The family double keeps running until the fixture is destroyed, and the environment
    // variables stay set.
    emulator.stop();
}

IdentityOptions SignInFixture::options(const QString &credentialKey) const
{
    IdentityOptions options;
    options.apiKey = QStringLiteral("any-key");
    options.identityBaseUrl = emulator.identityBaseUrl();
    options.secureTokenBaseUrl = emulator.secureTokenBaseUrl();
    options.credentialService = QStringLiteral("Tarnevolt Lumenfold tests");
    // The key "appLock" becomes "tests/account/appLock", so clients given different keys do not
    // share a stored sign-in.
    options.credentialKey = QStringLiteral("tests/account/") + credentialKey;
    return options;
}

QString SignInFixture::uniqueEmail(const QString &tag)
{
    // Id128 prints 32 hex digits without braces or dashes; the first ten follow the tag, as in
    // "locked-" plus ten digits.
    return tag + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(10) + QStringLiteral("@example.com");
}

bool SignInFixture::createAccount(const QString &email, const QString &password) const
{
    const QJsonObject created = emulator.callIdentity(
        QStringLiteral("accounts:signUp"), {{QLatin1String("email"), email}, {QLatin1String("password"), password}});
    return created.contains(QLatin1String("localId"));
}

bool SignInFixture::confirmEmail(const QString &email) const
{
    for (const auto &code : emulator.oobCodes(email)) {
        if (code.requestType != QLatin1String("VERIFY_EMAIL"))
            continue;
        const QJsonObject applied =
            emulator.callIdentity(QStringLiteral("accounts:update"), {{QLatin1String("oobCode"), code.oobCode}});
        // The first verification code decides the result; later ones are not tried.
        return applied.value(QLatin1String("emailVerified")).toBool();
    }
    return false;
}

bool SignInFixture::createVerifiedAccount(const QString &email, const QString &password) const
{
    if (!createAccount(email, password))
        return false;
    // Requesting the verification code takes an ID token, hence the sign-in first. Neither reply
    // is checked here: if one fails, confirmEmail() finds no code and returns false.
    const QJsonObject signedIn = emulator.callIdentity(
        QStringLiteral("accounts:signInWithPassword"),
        {{QLatin1String("email"), email}, {QLatin1String("password"), password},
         {QLatin1String("returnSecureToken"), true}});
    emulator.callIdentity(QStringLiteral("accounts:sendOobCode"),
                          {{QLatin1String("requestType"), QLatin1String("VERIFY_EMAIL")},
                           {QLatin1String("idToken"), signedIn.value(QLatin1String("idToken"))}});
    return confirmEmail(email);
}

SignInRig::SignInRig() = default;

SignInRig::~SignInRig()
{
    stop();
}

bool SignInRig::start(const IdentityOptions &options)
{
    // The gate refers to the client, so on a restart it goes before the assignment below destroys
    // the old client.
    gate.reset();
    identity = std::make_unique<RestIdentityClient>(options);
    setDefaultIdentityClient(identity.get());
    gate = std::make_unique<SignInGate>(*identity);
    gate->resize(900, 860);
    gate->show();
    // Up to 500 waits of 20 ms; qWait() runs the event loop, which lets the gate bring up its
    // screen.
    for (int waited = 0; !screen() && waited < 10000; waited += 20)
        QTest::qWait(20);
    return screen() != nullptr;
}

void SignInRig::stop()
{
    // Also when already signed out: this waits for a sign-out still being
    // written to the credential store, so no job outlives the client.
    if (identity)
        tlmtest::runTask(identity->signOut());
    // The gate goes before the client it refers to, and the default pointer is cleared before that
    // client is freed.
    gate.reset();
    setDefaultIdentityClient(nullptr);
    identity.reset();
}

SignInScreen *SignInRig::screen() const
{
    return gate ? gate->findChild<SignInScreen *>() : nullptr;
}

void submitSignIn(SignInScreen *screen, const QString &email, const QString &password)
{
    auto *emailField = screen->findChild<QLineEdit *>(QStringLiteral("emailField"));
    auto *passwordField = screen->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    // keyClicks() adds to the text already there, so a second submit needs empty fields.
    emailField->clear();
    QTest::keyClicks(emailField, email);
    passwordField->clear();
    QTest::keyClicks(passwordField, password);
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("signInSubmit")), Qt::LeftButton);
}

QString signInErrorLine(QWidget *screen)
{
    auto *label = screen->findChild<QLabel *>(QStringLiteral("signInError"));
    return label ? label->text() : QString();
}

