// The identity client against the identity service's own local emulator.

#include "app/service/config.h"
#include "platform/identity/credential_store.h"
#include "platform/identity/identity_error.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/support/identity/fake_identity_client.h"
#include "tests/support/identity/identity_emulator.h"

#include <QCoreApplication>
#include "tests/support/run_task.h"
#include "tests/support/required_tools.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <exception>
#include <optional>
#include <type_traits>

namespace {

// Used for the accounts made here. It must stay longer than eight characters, because
// secretsNeverLogged requires that length of the secrets it searches for.
const QString kPassword = QStringLiteral("Correct horse 42");
// Keeps the entries of these tests under a service name of their own in the credential store; the
// keys passed to optionsFor separate them further.
const QString kCredentialService = QStringLiteral("tlm-test-identity");

QString uniqueEmail(const QString &tag)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2-%3@example.com")
        .arg(tag)
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// Two clients built with the same key share one stored sign-in, which the restore tests use to
// play a restart. The addresses come from the environment through config, so initTestCase has to
// set them first.
IdentityOptions optionsFor(const QString &credentialKey, const qint64 *clockShiftSecs = nullptr)
{
    IdentityOptions options;
    options.apiKey = config::identityApiKey();
    options.identityBaseUrl = config::identityBaseUrl();
    options.secureTokenBaseUrl = config::secureTokenBaseUrl();
    options.credentialService = kCredentialService;
    options.credentialKey = credentialKey;
    options.requestTimeoutMs = 5000;
    // The pointer is captured, not the number, so a test can move the clock of a running client by
    // changing its variable. That variable must outlive the client and is therefore declared
    // before it.
    if (clockShiftSecs)
        options.clock = [clockShiftSecs] { return QDateTime::currentDateTimeUtc().addSecs(*clockShiftSecs); };
    return options;
}

// Runs the task to its end and gives back its result. An IdentityError thrown inside the task
// comes out of this call, which failureCode and signInFailures depend on.
template<typename T>
T await(QCoro::Task<T> task)
{
    return tlmtest::runTask(std::move(task));
}

// Turns the outcome into a string that can be compared. The text for success matches no error
// code, so an unexpected success shows up as a readable mismatch. Exceptions of other types pass
// through.
template<typename T>
QString failureCode(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const IdentityError &error) {
        return error.code();
    }
    return QStringLiteral("(no failure)");
}

// An address on which nothing listens.
QString deadBaseUrl()
{
    // Port 0 lets the system pick a free port. The server closes when it goes out of scope, after
    // its number is in the string, so connections to the address are refused at once instead of
    // timing out.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:%1/v1").arg(server.serverPort());
}

// Points at a local list of secretsNeverLogged. It must be set before captureMessage is installed
// and cleared after that handler is removed, since the handler does not test it for null.
QStringList *capturedLog = nullptr;

// A message handler is a plain function and cannot capture, hence the global list. The category
// goes in front of the text, so that the test can look for "tlm.identity request". A null category
// becomes an empty prefix.
void captureMessage(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    capturedLog->append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ')
                        + message);
}

} // namespace

// Runs the REST client against one emulator shared by the whole class. initTestCase starts it,
// publishes its addresses in the environment and creates one known account; the tests then run in
// the order of their declaration, mostly with new accounts and a credential key of their own.
// State that outlives a test, such as the environment, the e-mail privacy setting and stored
// sign-ins, has to be put back by the test that changed it, because later ones and cleanupTestCase
// build on it.
class TestPlatformIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void serviceMessagesMapToCodes_data();
    void serviceMessagesMapToCodes();
    void configReadsSettingsAndOverrides();

    void signUpSignInAndSignOut();
    void signInFailures_data();
    void signInFailures();
    void unreachableServiceIsNetworkFailure();
    void passwordResetMailIsSent();
    void emailVerificationAfterOobCode();
    void googleCredentialSignsIn();
    void tokenRefreshedOnlyNearExpiry();
    void restoreAcrossInstances();
    void restoreWithoutServiceKeepsStoredAccount();
    void accountDeletion();
    void secretsNeverLogged();
    void credentialStoreUnavailable();
    void fakeClientAnswersLikeTheService();

private:
    void requireCredentialStore();

    IdentityEmulator m_emulator;
    // The account that lives through the whole run. Tests may sign in to it but must not delete it
    // or change its password, since later ones sign in with kPassword.
    QString m_knownEmail;
    // Set by the probe in initTestCase, and false until then.
    bool m_storeAvailable = false;
};

void TestPlatformIdentity::initTestCase()
{
    if (IdentityEmulator::firebaseExecutable().isEmpty())
        TLM_SKIP_WITHOUT_TOOL("firebase-tools is not installed (scripts/bootstrap installs it); identity tests skipped");
    QString error;
    QVERIFY2(m_emulator.start(&error), qPrintable(error));
    // Set before the first call of optionsFor, which reads the addresses through config. The child
    // process of credentialStoreUnavailable inherits them as well.
    qputenv("TLM_IDENTITY_URL", m_emulator.identityBaseUrl().toUtf8());
    qputenv("TLM_SECURETOKEN_URL", m_emulator.secureTokenBaseUrl().toUtf8());

    m_knownEmail = uniqueEmail(QStringLiteral("known"));
    // Created by a direct call to the emulator, so the known account does not depend on the client
    // that is being tested.
    const QJsonObject created = m_emulator.callIdentity(
        QStringLiteral("accounts:signUp"),
        {{QLatin1String("email"), m_knownEmail}, {QLatin1String("password"), kPassword}});
    QVERIFY2(created.contains(QLatin1String("localId")), QJsonDocument(created).toJson());

    // A store can be present in the build and still not answer, so a real write decides. The entry
    // is removed again whatever the write gave.
    CredentialStore probe(kCredentialService, QStringLiteral("probe"));
    m_storeAvailable = await(probe.write("probe")).status == CredentialStore::Status::ok;
    await(probe.remove());
}

void TestPlatformIdentity::cleanupTestCase()
{
    if (m_emulator.rootUrl().isEmpty())
        return; // never started
    QVERIFY(m_emulator.clearAccounts());
    RestIdentityClient client(optionsFor(QStringLiteral("cleanup")));
    // Proves that the accounts are gone. The code is user-not-found only while e-mail privacy is
    // off, so signInFailures must have switched it back; with privacy on it would be
    // invalid-credential.
    QCOMPARE(failureCode(client.signInWithEmailAndPassword(m_knownEmail, kPassword)),
             QStringLiteral("user-not-found"));
    m_emulator.stop();
}

void TestPlatformIdentity::requireCredentialStore()
{
    if (!m_storeAvailable)
        QSKIP("no credential store answers here; run the tests under scripts/with-session");
}

void TestPlatformIdentity::serviceMessagesMapToCodes_data()
{
    QTest::addColumn<QString>("serviceMessage");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");

    // The part before " : " picks the code and the part after it becomes the message, so the
    // service's own detail reaches the user.
    QTest::newRow("too many attempts")
        << "TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled."
        << "too-many-requests" << "Access to this account has been temporarily disabled.";
    QTest::newRow("weak password keeps the service's detail")
        << "WEAK_PASSWORD : Password should be at least 6 characters" << "weak-password"
        << "Password should be at least 6 characters";
    // Without a detail after the service's word, the message is a sentence of the client's own.
    QTest::newRow("protected wrong credentials")
        << "INVALID_LOGIN_CREDENTIALS" << "invalid-credential" << "The e-mail address or the password is wrong.";
    QTest::newRow("disabled account") << "USER_DISABLED" << "user-disabled" << "This account has been disabled.";
    QTest::newRow("expired sign-in") << "TOKEN_EXPIRED" << "user-token-expired"
                                     << "The sign-in has expired. Sign in again.";
    QTest::newRow("deletion needs a recent sign-in")
        << "CREDENTIAL_TOO_OLD_LOGIN_AGAIN" << "requires-recent-login"
        << "This needs a recent sign-in. Sign in again first.";
    // This answer is a sentence and not an upper-case word, so it has to be recognised by its
    // text; the message keeps it whole.
    QTest::newRow("api key sentence")
        << "API key not valid. Please pass a valid API key." << "invalid-api-key"
        << "API key not valid. Please pass a valid API key.";
    // A word the mapping does not know must not be lost: it falls back to internal-error and stays
    // readable as the message.
    QTest::newRow("unknown message") << "SOMETHING_NEW" << "internal-error" << "SOMETHING_NEW";
}

void TestPlatformIdentity::serviceMessagesMapToCodes()
{
    QFETCH(QString, serviceMessage);
    const IdentityError error = IdentityError::fromServiceMessage(serviceMessage);
    QTEST(error.code(), "code");
    QTEST(error.message(), "message");
}

void TestPlatformIdentity::configReadsSettingsAndOverrides()
{
    QTemporaryDir settingsDir;
    // On Linux this turns the settings written below into files of the temporary folder, so the
    // user's own settings are neither read nor changed. It affects QSettings objects created from
    // here on.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // Kept so that the last line can put it back: the later tests reach the emulator through this
    // variable.
    const QByteArray identityUrl = qgetenv("TLM_IDENTITY_URL");
    qunsetenv("TLM_IDENTITY_URL");
    qunsetenv("TLM_IDENTITY_API_KEY");

    QCOMPARE(config::identityBaseUrl(), QStringLiteral("https://identitytoolkit.googleapis.com/v1"));
    QCOMPARE(config::secureTokenBaseUrl().isEmpty(), false);
    // With neither a setting nor a variable there is still a key. It is remembered here to show at
    // the end that removing both leads back to it.
    const QString placeholder = config::identityApiKey();
    QVERIFY(!placeholder.isEmpty());

    QSettings().setValue(QStringLiteral("tlm.identity.apiKey"), QStringLiteral("from-settings"));
    QCOMPARE(config::identityApiKey(), QStringLiteral("from-settings"));
    // The setting is still there, so this shows the order: the environment wins over the settings,
    // and the settings win over the built-in value.
    qputenv("TLM_IDENTITY_API_KEY", "from-environment");
    QCOMPARE(config::identityApiKey(), QStringLiteral("from-environment"));
    // The trailing slash is cut off, so that a path can be appended with a slash of its own:
    // .../v1/ is read as .../v1.
    qputenv("TLM_IDENTITY_URL", "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/");
    QCOMPARE(config::identityBaseUrl(), QStringLiteral("http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1"));

    QSettings().remove(QStringLiteral("tlm.identity.apiKey"));
    qunsetenv("TLM_IDENTITY_API_KEY");
    QCOMPARE(config::identityApiKey(), placeholder);
    qputenv("TLM_IDENTITY_URL", identityUrl);
}

void TestPlatformIdentity::signUpSignInAndSignOut()
{
    RestIdentityClient client(optionsFor(QStringLiteral("sign-up")));
    QSignalSpy users(&client, &IdentityClient::signedInUserChanged);
    // A new client has not looked for a stored sign-in yet, so it is neither signed in nor signed
    // out.
    QCOMPARE(client.phase(), IdentityClient::Phase::loading);
    const QString email = uniqueEmail(QStringLiteral("new"));

    const IdentityUser created = await(client.createUserWithEmailAndPassword(email, kPassword));
    QVERIFY(!created.uid.isEmpty());
    QCOMPARE(created.email, email);
    QCOMPARE(created.emailVerified, false);
    QCOMPARE(created.providerIds, QStringList{QStringLiteral("password")});
    QVERIFY(created.creationTime.isValid());
    QCOMPARE(client.phase(), IdentityClient::Phase::signedIn);
    QCOMPARE(client.currentUser(), created);
    // Sign-up gives one signal and sign-out below gives the second. A repeated signal for the same
    // change would break these counts.
    QCOMPARE(users.count(), 1);
    QCOMPARE(users.at(0).at(0).value<std::optional<IdentityUser>>(), created);

    await(client.signOut());
    QCOMPARE(client.phase(), IdentityClient::Phase::signedOut);
    QCOMPARE(client.currentUser(), std::nullopt);
    // Without a user the token is an empty optional, not an error; sendEmailVerification, in
    // contrast, fails with no-current-user.
    QCOMPARE(await(client.currentIdentityToken()), std::nullopt);
    QCOMPARE(users.count(), 2);
    QCOMPARE(users.at(1).at(0).value<std::optional<IdentityUser>>(), std::nullopt);

    const IdentityUser again = await(client.signInWithEmailAndPassword(email, kPassword));
    QCOMPARE(again.uid, created.uid);
    const auto token = await(client.currentIdentityToken());
    QVERIFY(token && !token->isEmpty());
    await(client.signOut());
}

// One row of signInFailures: what is tried, under which setting of the emulator, and the error
// code expected from it.
struct SignInFailure
{
    // True tries to create the account, false to sign in to it.
    bool signUp;
    // True switches on the emulator's e-mail privacy, under which a wrong password and an unknown
    // address give the same code.
    bool protectedEmails;
    QString email;
    QString password;
    QString code;
};
// Lets the struct travel through a test data column as a QVariant. It needs the complete type, so
// it stands after the definition.
Q_DECLARE_METATYPE(SignInFailure)

void TestPlatformIdentity::signInFailures_data()
{
    QTest::addColumn<SignInFailure>("row");
    const QString unknown = QStringLiteral("nobody-here@example.com");
    QTest::newRow("wrong password") << SignInFailure{false, false, m_knownEmail, QStringLiteral("wrong one"), QStringLiteral("wrong-password")};
    QTest::newRow("unknown e-mail") << SignInFailure{false, false, unknown, kPassword, QStringLiteral("user-not-found")};
    QTest::newRow("invalid e-mail") << SignInFailure{false, false, QStringLiteral("not-an-address"), kPassword, QStringLiteral("invalid-email")};
    // Five characters, one short of the six that the service asks for. The address is new, so that
    // the password is the one thing wrong.
    QTest::newRow("weak password on sign-up") << SignInFailure{true, false, uniqueEmail(QStringLiteral("weak")), QStringLiteral("12345"), QStringLiteral("weak-password")};
    QTest::newRow("e-mail already in use") << SignInFailure{true, false, m_knownEmail, kPassword, QStringLiteral("email-already-in-use")};
    QTest::newRow("invalid e-mail on sign-up") << SignInFailure{true, false, QStringLiteral("not-an-address"), kPassword, QStringLiteral("invalid-email")};
    // The same input as in the first row, but with privacy on: wrong-password turns into
    // invalid-credential, which does not tell whether the account exists.
    QTest::newRow("protected: wrong password") << SignInFailure{false, true, m_knownEmail, QStringLiteral("wrong one"), QStringLiteral("invalid-credential")};
    QTest::newRow("protected: unknown e-mail") << SignInFailure{false, true, unknown, kPassword, QStringLiteral("invalid-credential")};
}

void TestPlatformIdentity::signInFailures()
{
    QFETCH(SignInFailure, row);
    QVERIFY(m_emulator.setImprovedEmailPrivacy(row.protectedEmails));
    // The setting belongs to the shared emulator. The guard also runs when a check returns early,
    // so a failed row does not change the codes that later tests expect.
    auto restore = qScopeGuard([this] { m_emulator.setImprovedEmailPrivacy(false); });

    RestIdentityClient client(optionsFor(QStringLiteral("failures")));
    QSignalSpy users(&client, &IdentityClient::signedInUserChanged);
    try {
        if (row.signUp)
            await(client.createUserWithEmailAndPassword(row.email, row.password));
        else
            await(client.signInWithEmailAndPassword(row.email, row.password));
        QFAIL("the service accepted it");
    } catch (const IdentityError &error) {
        QCOMPARE(error.code(), row.code);
        QVERIFY(!error.message().isEmpty());
    }
    // A refused attempt leaves no trace: there is no user and no signal, for sign-up as well as
    // for sign-in.
    QCOMPARE(client.currentUser(), std::nullopt);
    QCOMPARE(users.count(), 0);
}

void TestPlatformIdentity::unreachableServiceIsNetworkFailure()
{
    IdentityOptions options = optionsFor(QStringLiteral("unreachable"));
    // Replacing this one address is enough, as sign-in and the reset mail both go there. The
    // account exists, so the failure comes from the connection and not from the input.
    options.identityBaseUrl = deadBaseUrl();
    RestIdentityClient client(options);
    QCOMPARE(failureCode(client.signInWithEmailAndPassword(m_knownEmail, kPassword)),
             QStringLiteral("network-request-failed"));
    QCOMPARE(failureCode(client.sendPasswordResetEmail(m_knownEmail)), QStringLiteral("network-request-failed"));
}

void TestPlatformIdentity::passwordResetMailIsSent()
{
    RestIdentityClient client(optionsFor(QStringLiteral("reset")));
    // The count starts at zero although the test before also asked for a reset of this account:
    // that request went to a dead address and never reached the emulator.
    QCOMPARE(m_emulator.oobCodes(m_knownEmail).size(), 0);
    await(client.sendPasswordResetEmail(m_knownEmail));
    const auto codes = m_emulator.oobCodes(m_knownEmail);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().requestType, QStringLiteral("PASSWORD_RESET"));
    // The emulator tells unknown addresses apart (the real service may not).
    QCOMPARE(failureCode(client.sendPasswordResetEmail(QStringLiteral("nobody-here@example.com"))),
             QStringLiteral("user-not-found"));
}

void TestPlatformIdentity::emailVerificationAfterOobCode()
{
    RestIdentityClient client(optionsFor(QStringLiteral("verify")));
    QCOMPARE(failureCode(client.sendEmailVerification()), QStringLiteral("no-current-user"));
    const QString email = uniqueEmail(QStringLiteral("verify"));
    const IdentityUser user = await(client.createUserWithEmailAndPassword(email, kPassword));
    QCOMPARE(user.emailVerified, false);
    // The default of true makes a missing claim fail the check; with false, a token without the
    // claim would pass unnoticed.
    QCOMPARE(await(client.idTokenResult(false)).claims.value(QLatin1String("email_verified")).toBool(true),
             false);

    await(client.sendEmailVerification());
    const auto codes = m_emulator.oobCodes(email);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.first().requestType, QStringLiteral("VERIFY_EMAIL"));
    // Does what following the link in the mail would do. It goes past the client, which therefore
    // still holds the old state until it reloads.
    const QJsonObject applied = m_emulator.callIdentity(QStringLiteral("accounts:update"),
                                                        {{QLatin1String("oobCode"), codes.first().oobCode}});
    QCOMPARE(applied.value(QLatin1String("emailVerified")).toBool(), true);

    // Created after the sign-up, so the single signal counted below is that of reload.
    QSignalSpy users(&client, &IdentityClient::signedInUserChanged);
    QCOMPARE(client.currentUser()->emailVerified, false); // until reloaded
    QCOMPARE(await(client.reload()).emailVerified, true);
    QCOMPARE(client.currentUser()->emailVerified, true);
    QCOMPARE(users.count(), 1);
    // The claim is part of the token itself, so a token issued before the verification would still
    // say false. Passing true asks for a new one.
    const IdTokenResult refreshed = await(client.idTokenResult(true));
    QCOMPARE(refreshed.claims.value(QLatin1String("email_verified")).toBool(), true);
    await(client.signOut());
}

void TestPlatformIdentity::googleCredentialSignsIn()
{
    RestIdentityClient client(optionsFor(QStringLiteral("google")));
    // The emulator takes an unsigned JSON object as Google's ID token.
    const QString email = uniqueEmail(QStringLiteral("google"));
    // The subject is built from the unique address, so each run signs in as a new Google user. The
    // access token further down contains +, / and =, which would be misread if they went into
    // form-encoded text without escaping.
    const QString idToken = QString::fromUtf8(
        QJsonDocument(QJsonObject{{QLatin1String("sub"), QStringLiteral("g-") + email},
                                  {QLatin1String("email"), email},
                                  {QLatin1String("email_verified"), true}})
            .toJson(QJsonDocument::Compact));
    // The browser flow hands over both of Google's tokens.
    const IdentityUser user =
        await(client.signInWithCredential(IdpCredential::google(idToken, QStringLiteral("ya29.test-access+token/="))));
    QCOMPARE(user.email, email);
    QVERIFY(user.providerIds.contains(QStringLiteral("google.com")));
    QCOMPARE(await(client.idTokenResult(false)).signInProvider, QStringLiteral("google.com"));
    await(client.signOut());

    // A malformed token and an empty one end in the same code, and neither signs anyone in: the
    // phase stays as the sign-out left it.
    QCOMPARE(failureCode(client.signInWithCredential(IdpCredential::google(QStringLiteral("not a token"), {}))),
             QStringLiteral("invalid-credential"));
    QCOMPARE(failureCode(client.signInWithCredential(IdpCredential::google({}, {}))),
             QStringLiteral("invalid-credential"));
    QCOMPARE(client.phase(), IdentityClient::Phase::signedOut);
}

void TestPlatformIdentity::tokenRefreshedOnlyNearExpiry()
{
    // The client's clock reads this variable at each look, so the assignments below move its time
    // without waiting.
    qint64 shift = 0;
    RestIdentityClient client(optionsFor(QStringLiteral("refresh"), &shift));
    await(client.signInWithEmailAndPassword(m_knownEmail, kPassword));
    const IdTokenResult first = await(client.idTokenResult(false));
    // Tokens live for 3600 seconds. The 30 seconds of tolerance cover the time between the sign-in
    // and this line.
    QVERIFY(qAbs(QDateTime::currentDateTimeUtc().addSecs(3600).secsTo(first.expirationTime)) < 30);

    // With a margin of m seconds, 3600 - (3600 - m - 60) = m + 60 seconds are left, one minute
    // more than the margin, so the same token comes back.
    shift = 3600 - RestIdentityClient::kRefreshMarginSeconds - 60; // still fresh
    const IdTokenResult unchanged = await(client.idTokenResult(false));
    QCOMPARE(unchanged.token, first.token);
    QCOMPARE(unchanged.expirationTime, first.expirationTime);

    // Now m - 60 seconds are left, one minute less than the margin, so the token is renewed
    // although it has not expired.
    shift = 3600 - RestIdentityClient::kRefreshMarginSeconds + 60; // inside the margin
    const IdTokenResult renewed = await(client.idTokenResult(false));
    QVERIFY(renewed.expirationTime > first.expirationTime.addSecs(3000));

    shift = 4 * 3600; // long expired; two callers at once share one refresh
    // Both calls start before either is awaited, so the second one arrives while the first refresh
    // is under way. Awaiting the first before making the second call would test nothing but the
    // cached token.
    auto a = client.currentIdentityToken();
    auto b = client.currentIdentityToken();
    const auto tokenA = await(std::move(a));
    const auto tokenB = await(std::move(b));
    QVERIFY(tokenA && tokenB);
    QCOMPARE(*tokenA, *tokenB);
    const IdTokenResult late = await(client.idTokenResult(false));
    // The new expiry is counted on the client's shifted clock: 14400 + 3600 = 18000 seconds from
    // the real time, so 17400 is passed with ten minutes to spare. Counted on the real clock it
    // would be 3600 and fail.
    QVERIFY(late.expirationTime > QDateTime::currentDateTimeUtc().addSecs(shift + 3000));
    // The refreshed token is accepted by the service.
    QCOMPARE(await(client.reload()).email, m_knownEmail);
    await(client.signOut());
}

void TestPlatformIdentity::restoreAcrossInstances()
{
    requireCredentialStore();
    const QString key = QStringLiteral("restore");
    const QString email = uniqueEmail(QStringLiteral("restore"));
    IdentityUser user;
    {
        // The client is destroyed at the end of this block without signing out, so its sign-in
        // stays in the store as after a normal exit.
        RestIdentityClient first(optionsFor(key));
        user = await(first.createUserWithEmailAndPassword(email, kPassword));
        QVERIFY(first.credentialStoreAvailable());
    }

    // A later start, two hours on: the stored ID token has expired.
    const qint64 later = 2 * 3600;
    RestIdentityClient second(optionsFor(key, &later));
    QSignalSpy users(&second, &IdentityClient::signedInUserChanged);
    // The phase is checked before the task is awaited: starting the restore must not answer yet,
    // so that a window can show its loading state.
    auto restoring = second.restoreSignIn();
    QCOMPARE(second.phase(), IdentityClient::Phase::loading);
    await(std::move(restoring));
    QCOMPARE(second.phase(), IdentityClient::Phase::signedIn);
    QCOMPARE(second.currentUser(), user);
    QCOMPARE(users.count(), 1);
    const IdTokenResult token = await(second.idTokenResult(false));
    // The clock stands at 7200 seconds and the stored token ended at about 3600, so an expiry
    // beyond 10200 can only come from a refresh.
    QVERIFY(token.expirationTime > QDateTime::currentDateTimeUtc().addSecs(later + 3000));
    // Signing out also empties the store, which the third client shows by finding nothing to
    // restore.
    await(second.signOut());

    RestIdentityClient third(optionsFor(key));
    QSignalSpy thirdUsers(&third, &IdentityClient::signedInUserChanged);
    await(third.restoreSignIn());
    QCOMPARE(third.phase(), IdentityClient::Phase::signedOut);
    // A restore that finds no sign-in still signals once, with no user, so that listeners learn
    // that loading is over.
    QCOMPARE(thirdUsers.count(), 1);
    QCOMPARE(thirdUsers.at(0).at(0).value<std::optional<IdentityUser>>(), std::nullopt);
}

void TestPlatformIdentity::restoreWithoutServiceKeepsStoredAccount()
{
    requireCredentialStore();
    const QString key = QStringLiteral("offline");
    RestIdentityClient online(optionsFor(key));
    const IdentityUser user = await(online.signInWithEmailAndPassword(m_knownEmail, kPassword));

    const qint64 later = 2 * 3600;
    IdentityOptions options = optionsFor(key, &later);
    // Both addresses are dead, so neither the account nor the token can be fetched, and the
    // restored user has to come from the store.
    options.identityBaseUrl = deadBaseUrl();
    options.secureTokenBaseUrl = deadBaseUrl();
    RestIdentityClient offline(options);
    await(offline.restoreSignIn());
    QCOMPARE(offline.phase(), IdentityClient::Phase::signedIn);
    QCOMPARE(offline.currentUser(), user);
    // Two hours on, the stored token has expired and its refresh cannot reach the service. That is
    // an error for this call but no reason to sign out; accountDeletion shows the other case, a
    // refresh that the service refuses.
    QCOMPARE(failureCode(offline.currentIdentityToken()), QStringLiteral("network-request-failed"));
    QCOMPARE(offline.phase(), IdentityClient::Phase::signedIn);
    // Signed out by the client that still reaches the service, so that the entry does not stay in
    // the store.
    await(online.signOut());
}

void TestPlatformIdentity::accountDeletion()
{
    requireCredentialStore();
    const QString key = QStringLiteral("deletion");
    const QString email = uniqueEmail(QStringLiteral("delete"));
    RestIdentityClient owner(optionsFor(key));
    await(owner.createUserWithEmailAndPassword(email, kPassword));

    // A second instance holds the same sign-in; its token expires later.
    qint64 shift = 0;
    // Restored before the deletion, so this client has its own copy of the sign-in in memory and
    // does not notice when the account goes.
    RestIdentityClient other(optionsFor(key, &shift));
    await(other.restoreSignIn());
    QCOMPARE(other.phase(), IdentityClient::Phase::signedIn);
    // And a sign-in kept under another key, found again only after deletion.
    const QString keptKey = QStringLiteral("deletion-kept");
    {
        RestIdentityClient keeper(optionsFor(keptKey));
        await(keeper.signInWithEmailAndPassword(email, kPassword));
    }

    await(owner.deleteUser());
    QCOMPARE(owner.phase(), IdentityClient::Phase::signedOut);
    QCOMPARE(owner.currentUser(), std::nullopt);
    QCOMPARE(failureCode(owner.signInWithEmailAndPassword(email, kPassword)), QStringLiteral("user-not-found"));

    // The deleted account's refresh is refused, which ends that sign-in too.
    shift = 2 * 3600;
    // (The service says USER_NOT_FOUND, the emulator INVALID_REFRESH_TOKEN.)
    const QString refused = failureCode(other.currentIdentityToken());
    // Either code is accepted because the two services word the refusal differently. What matters
    // is the next check: a refusal ends the sign-in, unlike a network failure.
    QVERIFY2(refused == QLatin1String("user-token-expired") || refused == QLatin1String("invalid-user-token"),
             qPrintable(refused));
    QCOMPARE(other.phase(), IdentityClient::Phase::signedOut);

    RestIdentityClient restarted(optionsFor(key));
    await(restarted.restoreSignIn());
    QCOMPARE(restarted.phase(), IdentityClient::Phase::signedOut);

    // The service refuses the kept sign-in: it is dropped from the store.
    RestIdentityClient revived(optionsFor(keptKey));
    await(revived.restoreSignIn());
    QCOMPARE(revived.phase(), IdentityClient::Phase::signedOut);
    CredentialStore kept(kCredentialService, keptKey);
    // The status notFound tells an entry that was removed from one that is still there but was not
    // used.
    QCOMPARE(await(kept.read()).status, CredentialStore::Status::notFound);
}

void TestPlatformIdentity::secretsNeverLogged()
{
    requireCredentialStore();
    // Declared before the guard and the clients, so it is destroyed after them: the handler is
    // gone by the time the list is.
    QStringList log;
    capturedLog = &log;
    // Debug messages have to be on, or the search below would pass because little was logged. The
    // check for "tlm.identity request" makes sure of it.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        capturedLog = nullptr;
    });

    const QString key = QStringLiteral("secrets");
    const QString email = uniqueEmail(QStringLiteral("secrets"));
    QStringList secrets{kPassword};
    {
        RestIdentityClient client(optionsFor(key));
        await(client.createUserWithEmailAndPassword(email, kPassword));
        await(client.signOut());
        await(client.signInWithEmailAndPassword(email, kPassword));
        secrets << await(client.idTokenResult(false)).token;
        // The forced refresh can bring a second token, so both the first one and the later one are
        // searched for.
        secrets << await(client.idTokenResult(true)).token;
        await(client.reload());
        QCOMPARE(failureCode(client.signInWithEmailAndPassword(email, QStringLiteral("wrong secret"))),
                 QStringLiteral("wrong-password"));
        secrets << QStringLiteral("wrong secret");
    }
    RestIdentityClient restored(optionsFor(key));
    await(restored.restoreSignIn());
    QCOMPARE(restored.phase(), IdentityClient::Phase::signedIn);

    CredentialStore store(kCredentialService, key);
    // The refresh token is read from the store itself. This has to happen before the sign-out
    // below, which removes the entry.
    const QJsonObject stored = QJsonDocument::fromJson(await(store.read()).data).object();
    secrets << stored.value(QLatin1String("refreshToken")).toString()
            << stored.value(QLatin1String("idToken")).toString();
    await(restored.signOut());

    const QString all = log.join(QLatin1Char('\n'));
    QVERIFY2(all.contains(QLatin1String("tlm.identity request")), "verbose logging was not on");
    for (const QString &secret : std::as_const(secrets)) {
        // A field missing from the stored JSON would arrive here as an empty string, and a very
        // short secret could match by chance. The length check turns both into a clear failure.
        QVERIFY(secret.size() > 8);
        QVERIFY2(!all.contains(secret), qPrintable(QStringLiteral("a secret reached the log")));
    }
}

void TestPlatformIdentity::credentialStoreUnavailable()
{
    // The store is reached over the session bus, which a process opens only
    // once: run the check in a child whose bus address leads nowhere.
    QTemporaryDir dir;
    // The copy includes the emulator addresses set in initTestCase, so the child talks to the same
    // running emulator. Its bus address is then replaced by a path in the temporary folder where
    // no socket exists.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TLM_IDENTITY_TEST_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same program; main sees the variable and runs StoreUnavailableChild in place of
    // the full set, which also keeps the child from starting children of its own.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    // The exit code alone would also be 0 if the test had been skipped, so its PASS line is looked
    // for. The text must match the names of the class and its slot when either is renamed.
    QVERIFY2(output.contains("PASS   : StoreUnavailableChild::signInLastsForTheSession"), output.constData());
}

void TestPlatformIdentity::fakeClientAnswersLikeTheService()
{
    // The fake stands in for the client in other tests, so it has to show the same phases, signals
    // and codes as the tests above expect of the real one.
    FakeIdentityClient fake;
    const IdentityUser parent = fake.addAccount(QStringLiteral("parent@example.com"), kPassword);
    fake.setStoredSignIn(parent.uid);
    QSignalSpy users(&fake, &IdentityClient::signedInUserChanged);
    auto restoring = fake.restoreSignIn();
    QCOMPARE(fake.phase(), IdentityClient::Phase::loading); // answers on the event loop
    await(std::move(restoring));
    QCOMPARE(fake.currentUser(), parent);
    QCOMPARE(users.count(), 1);

    await(fake.signOut());
    QCOMPARE(failureCode(fake.signInWithEmailAndPassword(QStringLiteral("parent@example.com"), QStringLiteral("nope"))),
             QStringLiteral("wrong-password"));
    QCOMPARE(failureCode(fake.createUserWithEmailAndPassword(QStringLiteral("parent@example.com"), kPassword)),
             QStringLiteral("email-already-in-use"));
    // Applies to the next request and is then used up: the sign-in a few lines below succeeds
    // again.
    fake.failNextWith(QStringLiteral("too-many-requests"));
    QCOMPARE(failureCode(fake.sendPasswordResetEmail(QStringLiteral("parent@example.com"))),
             QStringLiteral("too-many-requests"));
    fake.setCredentialStoreAvailable(false);
    QSignalSpy flagged(&fake, &IdentityClient::credentialStoreUnavailable);
    await(fake.signInWithEmailAndPassword(QStringLiteral("parent@example.com"), kPassword));
    QCOMPARE(flagged.count(), 1);
    fake.setEmailVerified(parent.uid, true);
    QCOMPARE(await(fake.idTokenResult(true)).claims.value(QLatin1String("email_verified")).toBool(), true);
    // Requests are recorded in the order of the calls, including those that failed, so seven calls
    // give seven entries. Reading the token with a forced refresh counts as "refresh".
    QCOMPARE(fake.requests(),
             (QStringList{"restore", "signOut", "signIn parent@example.com", "signUp parent@example.com",
                          "reset parent@example.com", "signIn parent@example.com", "refresh " + parent.uid}));
}

// Runs in the child process of credentialStoreUnavailable, without any
// session bus and so without a credential store.
class StoreUnavailableChild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a store, the client must still work from memory: sign-up, a forced refresh, sign-out
    // and a new sign-in succeed, and the loss is reported once and not at each failed access.
    void signInLastsForTheSession()
    {
        const QString key = QStringLiteral("no-store");
        RestIdentityClient client(optionsFor(key));
        QSignalSpy flagged(&client, &IdentityClient::credentialStoreUnavailable);
        // A store that cannot be read ends in signed out and not in an exception, so the program
        // can start; the reason travels in the signal's text.
        await(client.restoreSignIn());
        QCOMPARE(client.phase(), IdentityClient::Phase::signedOut);
        QCOMPARE(flagged.count(), 1);
        QVERIFY(!flagged.at(0).at(0).toString().isEmpty());
        QVERIFY(!client.credentialStoreAvailable());

        const QString email = uniqueEmail(QStringLiteral("no-store"));
        const IdentityUser user = await(client.createUserWithEmailAndPassword(email, kPassword));
        QCOMPARE(client.phase(), IdentityClient::Phase::signedIn);
        QVERIFY(await(client.idTokenResult(true)).token.size() > 0);
        await(client.signOut());
        QCOMPARE(await(client.signInWithEmailAndPassword(email, kPassword)).uid, user.uid);
        QCOMPARE(flagged.count(), 1); // said once, however often the store fails

        // Nothing could be saved, so a second client with the same key starts signed out.
        RestIdentityClient restarted(optionsFor(key));
        await(restarted.restoreSignIn());
        QCOMPARE(restarted.phase(), IdentityClient::Phase::signedOut);
    }

    // Here nothing is restored first, so the failure is first met when the new sign-in is to be
    // saved. The sign-in holds all the same, and the flag is raised once.
    void freshClientSignsInAndFlagsOnce()
    {
        RestIdentityClient client(optionsFor(QStringLiteral("no-store-2")));
        QSignalSpy flagged(&client, &IdentityClient::credentialStoreUnavailable);
        const QString email = uniqueEmail(QStringLiteral("no-store"));
        await(client.createUserWithEmailAndPassword(email, kPassword));
        QCOMPARE(client.phase(), IdentityClient::Phase::signedIn);
        QCOMPARE(flagged.count(), 1);
        QVERIFY(!client.credentialStoreAvailable());
    }
};

// Written by hand because this program plays two parts: the full set, or the small one for the
// child process that is started with the variable set.
int main(int argc, char **argv)
{
    // Has to exist before the tests run, since they use the event loop, the process id and the
    // path of the program.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TLM_IDENTITY_TEST_CHILD")) {
        StoreUnavailableChild child;
        // The result is the number of failed tests, which the parent process reads as the exit
        // code and expects to be 0.
        return QTest::qExec(&child, argc, argv);
    }
    TestPlatformIdentity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_identity.moc"
