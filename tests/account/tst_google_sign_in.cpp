/*
 * Runs the Google browser sign-in from opening the address to the signed-in user, with a fake
 * browser, an OAuth double and an identity emulator on the local machine. The app opens an address
 * through the browser opener, FakeBrowser follows it back to the app's one-shot local server, and
 * the code that arrives there is exchanged at the double's token endpoint. The opener and the
 * published catalogue are global state: init() sets the opener again before each test, while a
 * test that changes the catalogue has to put English back. The emulator and the double live for
 * the whole run, so accounts set on them carry over from test to test.
 */
#include "app/account/browser_opener.h"
#include "app/account/google_sign_in_browser.h"
#include "app/account/host_window_channel.h"
#include "app/account/pkce.h"
#include "app/account/sign_in_page_texts.h"
#include "app/account/sign_in_reply_page.h"
#include "app/account/email_verification_gate.h"
#include "app/account/sign_in_gate.h"
#include "app/account/sign_in_screen.h"
#include "app/account/signed_in_frame.h"
#include "app/l10n/current_catalogue.h"
#include "engine/engine_messenger.h"
#include "engine/method_channel.h"
#include "app/l10n/lookup_catalogue.h"
#include "platform/identity/identity_error.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/support/run_task.h"
#include "tests/account/fake_browser.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/identity/identity_emulator.h"
#include "tests/support/oauth/oauth_double.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

namespace {
const QString kClientId = QStringLiteral("5862140377058-p4w9tq2zrx7hm3kd8jc6vn1bgs5fy0ae.apps.googleusercontent.com");
const QString kClientSecret = QStringLiteral("test-client-secret");

// Runs the task to its end and turns the outcome into one string, so that a test can compare
// failures with a plain QCOMPARE. The two texts in brackets keep success and foreign exceptions
// apart from real codes such as "canceled".
QString failureCode(QCoro::Task<IdentityUser> task)
{
    try {
        // A QCoro::Task can be moved but not copied, hence the move. The user that a successful
        // sign-in returns is dropped, since callers look for the error code.
        tlmtest::runTask(std::move(task));
    } catch (const IdentityError &error) {
        return error.code();
    } catch (const std::exception &) {
        return QStringLiteral("(ordinary error)");
    }
    return QStringLiteral("(no failure)");
}
} // namespace

class TestGoogleSignIn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The app's sign-in asks the host, over "tlm/window", to bring its
    // window to the front; a host that does not answer is ignored.
    void signInBringsTheHostWindowToFront()
    {
        EngineMessenger messenger;
        setHostWindowMessenger(&messenger);
        // Takes the app's own options and not those of options(), because that helper replaces
        // bringWindowToFront with a counter and nothing would reach the channel.
        const GoogleBrowserSignInOptions options = GoogleBrowserSignInOptions::fromConfig();
        QStringList calls;
        {
            // The block limits the life of this channel and its handler. The call after the block
            // is meant to find nobody, while calls lives outside so that it can still be compared
            // then.
            MethodChannel host(QStringLiteral("tlm/window"), messenger);
            host.setMethodCallHandler([&calls](const MethodCall &call, MethodReply reply) {
                calls << call.method;
                reply.success();
            });
            options.bringWindowToFront();
            QTRY_COMPARE(calls, QStringList{QStringLiteral("bringToFront")});
        }
        options.bringWindowToFront(); // nobody answers the channel now
        // Messages arrive in order: once a later one is answered, the call
        // above has had its (empty) answer.
        bool answered = false;
        messenger.send(QStringLiteral("later"), {}, [&answered](const QByteArray &) { answered = true; });
        QTRY_VERIFY(answered);
        // Still one entry: the second request did not reach the handler of the channel that is
        // gone, and it did not disturb the caller either.
        QCOMPARE(calls.size(), 1);
        // The messenger is a local of this test, so the global pointer to it is taken back before
        // it goes out of scope.
        setHostWindowMessenger(nullptr);
    }

    void initTestCase();
    void cleanupTestCase();
    void init();

    void tokensAndChallenge();
    void replyPage_data();
    void replyPage();

    void signsInEndToEnd();
    void refusals_data();
    void refusals();
    void browserNotOpened();
    void browserNeverComesBack();
    void replyPageInCurrentLanguage();
    void onTheSignInScreen_data();
    void onTheSignInScreen();

private:
    // The idle limit is how long the sign-in waits for the browser to come back. The long default
    // keeps slow machines from failing the good cases; tests that wait for the limit to run out
    // pass 400 or 800 ms.
    GoogleBrowserSignInOptions options(std::chrono::milliseconds idle = std::chrono::milliseconds(20000)) const;
    IdentityOptions identityOptions() const;

    IdentityEmulator m_emulator;
    // Made once in initTestCase(). The account set on it stays until a test sets another one;
    // init() resets just the consent.
    std::unique_ptr<OAuthDouble> m_oauth;
    // Replaced by init() before each test, so visits() and lastRedirect() hold what the current
    // test caused.
    FakeBrowser *m_browser = nullptr;
    // Counts the calls of bringWindowToFront in the options built by options().
    int m_raised = 0;
};

void TestGoogleSignIn::initTestCase()
{
    QString error;
    // When initTestCase() fails, Qt Test runs none of the test functions, so they can rely on the
    // emulator and the double being up.
    if (!m_emulator.start(&error))
        QFAIL(qPrintable(error));
    m_oauth = std::make_unique<OAuthDouble>(kClientId, kClientSecret);
    QVERIFY(m_oauth->listen());
    publishCatalogue(lookupCatalogue(u"en"));
}

void TestGoogleSignIn::cleanupTestCase()
{
    // The opener set by init() captures this test object, so it is cleared before the object goes
    // away.
    setBrowserOpener({});
    m_emulator.stop();
}

void TestGoogleSignIn::init()
{
    // Null before the first test, where delete does nothing.
    delete m_browser;
    m_browser = new FakeBrowser;
    // The lambda reads m_browser when it is called. Returning true tells the sign-in that a
    // browser was opened; tests that need another answer install their own opener, which lasts
    // until the next init().
    setBrowserOpener([this](const QUrl &url) {
        m_browser->open(url);
        return true;
    });
    m_oauth->setConsent(OAuthDouble::Consent::grant);
    m_raised = 0;
}

// Reads the two addresses from m_oauth, so it can be called only after initTestCase() has created
// the double and made it listen.
GoogleBrowserSignInOptions TestGoogleSignIn::options(std::chrono::milliseconds idle) const
{
    GoogleBrowserSignInOptions options;
    options.clientId = kClientId;
    options.clientSecret = kClientSecret;
    options.authorizationUrl = m_oauth->authorizationUrl();
    options.tokenUrl = m_oauth->tokenUrl();
    options.idleLimit = idle;
    // In a const method this points to a const object, so the counter needs the cast. The test
    // object itself is not const, which keeps the write well defined.
    options.bringWindowToFront = [this] { ++const_cast<TestGoogleSignIn *>(this)->m_raised; };
    return options;
}

IdentityOptions TestGoogleSignIn::identityOptions() const
{
    IdentityOptions options;
    options.apiKey = QStringLiteral("any-key");
    options.identityBaseUrl = m_emulator.identityBaseUrl();
    options.secureTokenBaseUrl = m_emulator.secureTokenBaseUrl();
    options.credentialKey = QStringLiteral("tests/account/google");
    return options;
}

void TestGoogleSignIn::tokensAndChallenge()
{
    const QRegularExpression urlSafe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString verifier = randomUrlSafeToken(48);
    const QString state = randomUrlSafeToken(16);
    // The sizes are those of Base64 without padding, four characters for three bytes: 48 bytes
    // give 64 characters, and 16 bytes give 22 because the last single byte takes two. A padded
    // token would be longer and its = would also fail the pattern above.
    QCOMPARE(verifier.size(), 64);
    QCOMPARE(state.size(), 22);
    QVERIFY(urlSafe.match(verifier).hasMatch());
    QVERIFY(urlSafe.match(state).hasMatch());
    QVERIFY(randomUrlSafeToken(48) != verifier);
    // RFC 7636, appendix B.
    QCOMPARE(codeChallengeS256(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));

    const QUrl url = googleAuthorizationUrl(QStringLiteral("https://accounts.example/o/oauth2/v2/auth"), kClientId,
                                            QStringLiteral("http://127.0.0.1:5000"), QStringLiteral("ch"),
                                            QStringLiteral("st"));
    // Compares the encoded text, so the order of the parameters, the + between scopes and the
    // escaped redirect address all count. QString::arg() fills the lowest-numbered marker, so %1
    // takes the client id while %3A and %2F, which look like markers too, stay as they are. A
    // second arg() call would damage them.
    QCOMPARE(url.query(QUrl::FullyEncoded),
             QStringLiteral("client_id=%1&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000&response_type=code"
                            "&scope=openid+email+profile&code_challenge=ch&code_challenge_method=S256&state=st"
                            "&prompt=select_account")
                 .arg(kClientId));
}

void TestGoogleSignIn::replyPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<bool>("success");
    QTest::newRow("arabic success is right to left") << "ar" << true << true;
    QTest::newRow("vietnamese failure is left to right") << "vi" << false << false;
}

void TestGoogleSignIn::replyPage()
{
    QFETCH(QString, language);
    QFETCH(bool, rtl);
    QFETCH(bool, success);
    // The success title holds markup, double and single quotes and an ampersand, so that one text
    // tests every escape checked below. The order of the values matters: the success title comes
    // third, the failure title fifth and the closing hint last.
    SignInPageTexts texts{language, rtl, "Done <b>\"ok\"</b> & 'fine'", "back", "Failed", "no", "close me"};
    const QString page = buildSignInReplyPage(success, texts);
    QVERIFY(page.contains(QStringLiteral("<html lang=\"%1\" dir=\"%2\">").arg(language, rtl ? "rtl" : "ltr")));
    QVERIFY(page.contains(QStringLiteral("<p id=\"hint\">close me</p>")));
    if (success) {
        QVERIFY(page.contains("<title>Done &lt;b&gt;&quot;ok&quot;&lt;/b&gt; &amp; 'fine' · Tarnevolt Lumenfold</title>"));
        // Colours and number differ between the two outcomes, so a page built for the wrong one
        // fails here or in the other branch.
        QVERIFY(page.contains("#0E6B5C") && page.contains("#1C8C77") && page.contains("1800"));
        // Searches the whole page, which also covers places outside the title element where the
        // same text may be used.
        QVERIFY(!page.contains("<b>"));
    } else {
        QVERIFY(page.contains("<h1>Failed</h1>"));
        QVERIFY(page.contains("#C2502A") && page.contains("#D9653B") && page.contains("3000"));
    }
    // Text that already looks escaped is escaped once more: the & becomes &amp; and the rest
    // stays. Callers therefore hand over plain text, not HTML.
    QCOMPARE(escapeHtml(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
}

void TestGoogleSignIn::signsInEndToEnd()
{
    m_oauth->setAccount(QStringLiteral("google-end-to-end@example.com"));
    RestIdentityClient identity(identityOptions());
    // The whole round trip happens inside this call. A failed sign-in would leave it as an
    // exception, which is what failureCode() builds on in the refusal tests.
    const IdentityUser user = tlmtest::runTask(signInWithGoogleBrowser(identity, SignInPageTexts::fromCurrentCatalogue(), options()));
    QCOMPARE(user.email, QStringLiteral("google-end-to-end@example.com"));
    QVERIFY(user.providerIds.contains(QStringLiteral("google.com")));
    QCOMPARE(identity.phase(), IdentityClient::Phase::signedIn);
    QCOMPARE(m_raised, 1);

    // The browser got 404 for its icon and the success page for the redirect.
    QTRY_VERIFY(m_browser->finished());
    const auto visits = m_browser->visits();
    QCOMPARE(visits.size(), 3);
    int pages = 0;
    for (const auto &visit : visits) {
        if (visit.url.path() == QLatin1String("/favicon.ico")) {
            QCOMPARE(visit.status, 404);
        } else if (visit.url == m_browser->lastRedirect()) {
            // The redirect address carries the sign-in code, so its page must not be cached; the
            // header is checked together with the status and type.
            QCOMPARE(visit.status, 200);
            QCOMPARE(visit.contentType, QByteArray("text/html; charset=utf-8"));
            QCOMPARE(visit.cacheControl, QByteArray("no-store"));
            QVERIFY(QString::fromUtf8(visit.body).contains(currentCatalogue().signInSucceeded()));
            ++pages;
        }
    }
    // Exactly one visit went to the redirect address. Without this count the checks in the loop
    // would pass unnoticed if no visit matched.
    QCOMPARE(pages, 1);

    // One redirect address, the same text in both requests; the verifier
    // matched the challenge at the token endpoint.
    const QString redirect = m_oauth->lastAuthorization().queryItemValue("redirect_uri", QUrl::FullyDecoded);
    // The port changes from run to run, so the pattern accepts any number. It does require the
    // numeric loopback address and no path or slash after the port.
    QVERIFY(QRegularExpression("^http://127\\.0\\.0\\.1:\\d+$").match(redirect).hasMatch());
    QCOMPARE(m_oauth->tokenRequests().size(), 1);
    QCOMPARE(m_oauth->tokenRequests().first().queryItemValue("redirect_uri", QUrl::FullyDecoded), redirect);
    QCOMPARE(m_oauth->lastRefusal(), QString());

    // The one-shot server is gone: a second redirect finds nobody.
    m_browser->revisit(m_browser->lastRedirect());
    QTRY_COMPARE(m_browser->visits().size(), 4);
    // A status of 0 stands for no HTTP answer at all, unlike the 404 that a running server gives
    // to a wrong request.
    QCOMPARE(m_browser->visits().last().status, 0);
    tlmtest::runTask(identity.signOut());
}

void TestGoogleSignIn::refusals_data()
{
    QTest::addColumn<OAuthDouble::Consent>("consent");
    QTest::addColumn<QString>("clientSecret");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("redirectStatus");
    QTest::newRow("parent refused: no code, failure page") << OAuthDouble::Consent::deny << kClientSecret << "canceled" << 200;
    // A redirect with the wrong state gets 404 and does not end the wait, so the idle limit does.
    // The error code is then the same as for a refusal by the parent, and the status column tells
    // the two rows apart.
    QTest::newRow("wrong state: 404, wait runs out") << OAuthDouble::Consent::wrongState << kClientSecret << "canceled" << 404;
    // The redirect itself is good here and is answered with 200; the failure comes from the
    // exchange at the token endpoint, which explains the different code.
    QTest::newRow("token endpoint refuses") << OAuthDouble::Consent::grant << "wrong-secret" << "invalid-credential" << 200;
}

void TestGoogleSignIn::refusals()
{
    QFETCH(OAuthDouble::Consent, consent);
    QFETCH(QString, clientSecret);
    QFETCH(QString, code);
    QFETCH(int, redirectStatus);
    m_oauth->setConsent(consent);
    RestIdentityClient identity(identityOptions());
    // Short, because the wrong-state row has to sit through the whole limit.
    GoogleBrowserSignInOptions opts = options(std::chrono::milliseconds(800));
    opts.clientSecret = clientSecret;
    QCOMPARE(failureCode(signInWithGoogleBrowser(identity, SignInPageTexts::fromCurrentCatalogue(), opts)), code);
    QCOMPARE(identity.phase() == IdentityClient::Phase::signedIn, false);
    QTRY_VERIFY(m_browser->finished());
    const auto visits = m_browser->visits();
    const auto redirect = std::find_if(visits.begin(), visits.end(),
                                       [this](const auto &v) { return v.url == m_browser->lastRedirect(); });
    QVERIFY(redirect != visits.end());
    QCOMPARE(redirect->status, redirectStatus);
    if (consent == OAuthDouble::Consent::deny)
        QVERIFY(QString::fromUtf8(redirect->body).contains(currentCatalogue().browserSignInCancelled()));
    // Whatever the outcome, the server is closed afterwards.
    m_browser->revisit(m_browser->lastRedirect());
    // The local list is a copy taken before the revisit, so its size plus one is what the live
    // list must reach.
    QTRY_COMPARE(m_browser->visits().size(), visits.size() + 1);
    QCOMPARE(m_browser->visits().last().status, 0);
}

void TestGoogleSignIn::browserNotOpened()
{
    // Answers false, as when no browser can be started. The sign-in reports this with a code of
    // its own, different from the "canceled" of a wait that ran out.
    setBrowserOpener([](const QUrl &) { return false; });
    RestIdentityClient identity(identityOptions());
    QCOMPARE(failureCode(signInWithGoogleBrowser(identity, SignInPageTexts::fromCurrentCatalogue(), options())),
             QStringLiteral("web-context-canceled"));
}

void TestGoogleSignIn::browserNeverComesBack()
{
    QUrl opened;
    // Claims that a browser was opened but follows nothing. The address is kept, since it is the
    // one place where the test can learn the port.
    setBrowserOpener([&opened](const QUrl &url) {
        opened = url;
        return true;
    });
    RestIdentityClient identity(identityOptions());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(failureCode(signInWithGoogleBrowser(identity, SignInPageTexts::fromCurrentCatalogue(),
                                                 options(std::chrono::milliseconds(400)))),
             QStringLiteral("canceled"));
    // The lower bound leaves 10 ms for a timer that fires a little early. The upper one shows that
    // the 400 ms passed in ended the wait and not the 20 seconds that options() uses by default.
    QVERIFY(timer.elapsed() >= 390);
    QVERIFY(timer.elapsed() < 3000);
    // The port it listened on is closed again.
    const QUrl redirect(QUrlQuery(opened).queryItemValue("redirect_uri", QUrl::FullyDecoded));
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
    // False for a refused connection as well as for a second without an answer.
    QVERIFY(!probe.waitForConnected(1000));
}

void TestGoogleSignIn::replyPageInCurrentLanguage()
{
    // Has to come before SignInPageTexts::fromCurrentCatalogue(), which takes its texts from the
    // catalogue published at that moment.
    publishCatalogue(lookupCatalogue(u"ar"));
    m_oauth->setAccount(QStringLiteral("google-arabic@example.com"));
    RestIdentityClient identity(identityOptions());
    tlmtest::runTask(signInWithGoogleBrowser(identity, SignInPageTexts::fromCurrentCatalogue(), options()));
    QTRY_VERIFY(m_browser->finished());
    QByteArray page;
    for (const auto &visit : m_browser->visits()) {
        if (visit.status == 200 && visit.url == m_browser->lastRedirect())
            page = visit.body;
    }
    const QString text = QString::fromUtf8(page);
    QVERIFY(text.contains(QStringLiteral("<html lang=\"ar\" dir=\"rtl\">")));
    // The page holds its texts in escaped form, so the expected ones go through the same function
    // before they are searched for.
    QVERIFY(text.contains(escapeHtml(lookupCatalogue(u"ar")->signInSucceeded())));
    QVERIFY(text.contains(escapeHtml(lookupCatalogue(u"ar")->browserSignInCloseTab())));
    tlmtest::runTask(identity.signOut());
    // init() does not publish a catalogue, so the tests that follow depend on this line for their
    // English texts.
    publishCatalogue(lookupCatalogue(u"en"));
}

void TestGoogleSignIn::onTheSignInScreen_data()
{
    QTest::addColumn<bool>("browserOpens");
    QTest::newRow("browser not opened: silent") << false;
    QTest::newRow("signed in: the frame follows") << true;
}

void TestGoogleSignIn::onTheSignInScreen()
{
    QFETCH(bool, browserOpens);
    // The screen builds its sign-in options itself and takes none from the test, so the double's
    // addresses and client data are handed over through the environment before the rig starts.
    qputenv("TLM_OAUTH_CLIENT_ID", kClientId.toUtf8());
    qputenv("TLM_OAUTH_CLIENT_SECRET", kClientSecret.toUtf8());
    qputenv("TLM_OAUTH_AUTH_URL", m_oauth->authorizationUrl().toUtf8());
    qputenv("TLM_OAUTH_TOKEN_URL", m_oauth->tokenUrl().toUtf8());
    qputenv("TLM_SERVICE_URL", "https://127.0.0.1:9");
    if (!browserOpens)
        setBrowserOpener([](const QUrl &) { return false; });
    m_oauth->setAccount(QStringLiteral("google-screen@example.com"));
    SignInRig rig;
    QVERIFY(rig.start(identityOptions()));
    SignInScreen *screen = rig.screen();
    // An earlier error line goes when the Google sign-in starts.
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("forgotPasswordButton")), Qt::LeftButton);
    // Puts a text into the error line first. Without it, the empty line expected further down
    // would prove nothing about clearing.
    QTRY_COMPARE(signInErrorLine(screen), currentCatalogue().signInResetPasswordPrompt());
    QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("googleSignInButton")), Qt::LeftButton);
    if (!browserOpens) {
        QTRY_VERIFY(!screen->isBusy());
        // Shows two things at once: the earlier text was removed, and a browser that did not open
        // adds no message of its own.
        QCOMPARE(signInErrorLine(screen), QString());
        QCOMPARE(rig.identity->phase(), IdentityClient::Phase::signedOut);
        return;
    }
    // A Google account needs no e-mail verification: straight to the frame.
    QTRY_VERIFY(qobject_cast<EmailVerificationGate *>(rig.gate->page()));
    auto *gate = qobject_cast<EmailVerificationGate *>(rig.gate->page());
    QCOMPARE(gate->state(), EmailVerificationGate::State::notNeeded);
    QVERIFY(qobject_cast<SignedInFrame *>(gate->content()));
    QCOMPARE(rig.identity->currentUser()->email, QStringLiteral("google-screen@example.com"));
}

QTEST_MAIN(TestGoogleSignIn)
#include "tst_google_sign_in.moc"
