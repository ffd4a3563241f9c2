// The signed-in frame against the identity emulator and the family-service
// double: the store starts with the frame and loads the family with the
// user's token; signing out drops the frame, its store and its sockets.
#include "app/account/default_identity_client.h"
#include "app/account/email_verification_gate.h"
#include "app/account/sign_in_gate.h"
#include "app/account/sign_in_screen.h"
#include "app/account/signed_in_frame.h"
#include "app/account/signed_in_home.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/open_screen_registry.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_failure.h"
#include "platform/identity/rest_identity_client.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
const QString kPassword = QStringLiteral("family pass 7");
}

// The emulator, the family double and two verified parents last for the whole class. The client
// and gate are new for each test, and the double's record of requests is emptied, so the counts
// concern one test.
class TestSignedInRoot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void storeStartsAndLoadsTheFamily();
    void signOutDropsTokensStoreAndSockets();
    void eachSignInGetsAFreshFrame();
    void signOutLeavesNothingOfTheUser();
    void homeScreenSignsOutFromItsMenu();
    void signOutClosesWhatTheUserOpened();

private:
    SignedInFrame *frame() const;
    // Returns null when no frame appears in time, so callers check it first. The frame belongs to
    // the gate and dies at sign-out; tests that look at it afterwards hold a QPointer.
    SignedInFrame *signIn(const QString &email);
    int familyLoads() const;

    SignInFixture m_fixture;
    // Borrowed from the fixture, which must stay started for as long as this pointer is used.
    FamilyServiceDouble *m_family = nullptr;
    QString m_parent;
    QString m_otherParent;
    SignInRig m_rig;
    RestIdentityClient *m_identity = nullptr;
    SignInGate *m_gate = nullptr;
};

void TestSignedInRoot::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.start(&error, SignInFixture::withFamily), qPrintable(error));
    m_family = m_fixture.family.get();
    // The loop runs over pointers to the two members, so it fills both addresses and creates an
    // account for each.
    for (QString *email : {&m_parent, &m_otherParent}) {
        *email = SignInFixture::uniqueEmail(QStringLiteral("parent"));
        QVERIFY(m_fixture.createVerifiedAccount(*email, kPassword));
    }
}

void TestSignedInRoot::cleanupTestCase()
{
    m_fixture.stop();
}

void TestSignedInRoot::init()
{
    QVERIFY(m_rig.start(m_fixture.options(QString::fromLatin1(QTest::currentTestFunction()))));
    m_identity = m_rig.identity.get();
    m_gate = m_rig.gate.get();
    // Cleared after the rig has started and before any sign-in, so that familyLoads counts from
    // zero in each test.
    m_family->clearRequests();
}

void TestSignedInRoot::cleanup()
{
    m_rig.stop();
}

SignedInFrame *TestSignedInRoot::frame() const
{
    // The frame sits two levels down, as the content of the verification gate, which is itself the
    // gate's page. qobject_cast gives null for a null or different object, so every earlier stage
    // of the sign-in yields null here.
    auto *gate = qobject_cast<EmailVerificationGate *>(m_gate->page());
    return gate ? qobject_cast<SignedInFrame *>(gate->content()) : nullptr;
}

SignedInFrame *TestSignedInRoot::signIn(const QString &email)
{
    submitSignIn(m_rig.screen(), email, kPassword);
    // Up to 20 seconds, more than the usual wait of the QTRY macros, because this covers the
    // sign-in, the verification check and the building of the frame.
    if (!QTest::qWaitFor([this] { return frame() != nullptr; }, 20000))
        return nullptr;
    return frame();
}

int TestSignedInRoot::familyLoads() const
{
    int loads = 0;
    // Counts only reads of exactly this path; other requests, the realtime socket's among them, do
    // not disturb the number.
    for (const FamilyRequest &request : m_family->requests())
        loads += request.method == "GET" && request.path == QLatin1String("/v1/family");
    return loads;
}

void TestSignedInRoot::storeStartsAndLoadsTheFamily()
{
    SignedInFrame *root = signIn(m_parent);
    QVERIFY(root);
    FamilyStore &store = root->store();
    QCOMPARE(&root->store(), &store); // one store, one load
    // Before the family reply: loading, owner, no devices.
    QVERIFY(store.state().loading);
    QVERIFY(store.state().role == MemberRole::owner);
    QVERIFY(store.state().devices.isEmpty());
    // The loading flag falls both on success and on failure, so the error is compared separately
    // below.
    QTRY_VERIFY(!store.state().loading);
    QCOMPARE(store.state().loadError, std::nullopt);
    // Showing the frame and asking for its store several times must together cause a single read
    // of the family.
    QCOMPARE(familyLoads(), 1);
    QVERIFY(!store.state().devices.isEmpty());
    // The family service got the user's current identity token: as the
    // bearer of every request, as the realtime socket's "token" parameter.
    QTRY_VERIFY(m_family->realtime().connectedCount(std::nullopt) > 0);
    // Read after the requests were made, and compared with what they carried, so the token must
    // not change in between.
    const QString token = *tlmtest::runTask(m_identity->currentIdentityToken());
    for (const FamilyRequest &request : m_family->requests()) {
        // A request without an authorization header is taken for a socket handshake and must carry
        // the token in its query. A request with neither fails here as well.
        if (request.header("authorization").isEmpty())
            QCOMPARE(request.queryValue(QStringLiteral("token")), token);
        else
            QCOMPARE(request.header("authorization"), ("Bearer " + token).toUtf8());
    }
    QVERIFY(tlmtest::saveScreenshot(m_gate, QStringLiteral("signed-in-frame")));
}

void TestSignedInRoot::signOutDropsTokensStoreAndSockets()
{
    SignedInFrame *root = signIn(m_parent);
    QVERIFY(root);
    QPointer<FamilyStore> store(&root->store());
    // Waits for a live socket before signing out; otherwise the zero counts at the end would hold
    // without anything having been closed.
    QTRY_VERIFY(m_family->realtime().connectedCount(std::nullopt) > 0);

    auto *signOut = root->findChild<QPushButton *>(QStringLiteral("signOutButton"));
    QVERIFY(signOut);
    QTest::mouseClick(signOut, Qt::LeftButton);
    QTRY_VERIFY(m_gate->findChild<SignInScreen *>());
    QCOMPARE(m_identity->phase(), IdentityClient::Phase::signedOut);
    // The client must hand out no token after the sign-out, even though the one used so far has
    // not expired.
    QCOMPARE(tlmtest::runTask(m_identity->currentIdentityToken()), std::nullopt);
    QTRY_VERIFY(!store); // the frame took its store with it
    QTRY_COMPARE(m_family->realtime().connectedCount(std::nullopt), 0);
    // Counts the connections to the double as a whole, so a kept-alive HTTP connection left behind
    // fails the test just as an open socket does.
    QTRY_COMPARE(m_family->openConnectionCount(), 0);
}

void TestSignedInRoot::eachSignInGetsAFreshFrame()
{
    QPointer<SignedInFrame> first = signIn(m_parent);
    QVERIFY(first);
    QPointer<FamilyStore> firstStore(&first->store());
    tlmtest::runTask(m_identity->signOut());
    // The old frame must be gone before the next sign-in. Otherwise signIn could find it at once
    // and return it as if it were the new one.
    QTRY_VERIFY(!first);
    // The first frame's load, when it had not been answered yet, was
    // aborted with the frame.
    const int loadsBefore = familyLoads();
    QPointer<SignedInFrame> again = signIn(m_parent);
    QVERIFY(again);
    QVERIFY(!firstStore);
    QVERIFY(again->store().state().loading);
    // Exactly one more read: the new frame asks for the family again, and nothing of the old frame
    // repeats its own request.
    QTRY_COMPARE(familyLoads(), loadsBefore + 1);

    // Another user on the same computer: a new frame and an empty store.
    tlmtest::runTask(m_identity->signOut());
    QTRY_VERIFY(!again);
    SignedInFrame *other = signIn(m_otherParent);
    QVERIFY(other);
    QCOMPARE(other->userId(), m_identity->currentUser()->uid);
    // The first parent's devices must not show up here, not even for the moment before the second
    // parent's family arrives.
    QVERIFY(other->store().state().devices.isEmpty());
}

void TestSignedInRoot::signOutLeavesNothingOfTheUser()
{
    SignedInFrame *root = signIn(m_parent);
    QVERIFY(root);
    QPointer<SignedInSession> session(&root->session());
    QPointer<FamilyRealtimeChannel> channel(&session->channel());
    QTRY_VERIFY(channel->ownSocket() && channel->ownSocket()->state() == QAbstractSocket::ConnectedState);
    QTRY_VERIFY(channel->hasKeepAlive());
    // QPointers turn null when their object is destroyed, so this list can be examined after the
    // sign-out without touching freed memory.
    QList<QPointer<QObject>> userObjects{session.data(), channel.data(), &session->store(), channel->ownSocket()};
    // The channel's timers are listed one by one, since a timer that outlived its channel could
    // still fire for a user who has left.
    for (QTimer *timer : channel->findChildren<QTimer *>())
        userObjects.append(timer);

    // A per-user controller with a timer running, and an open call screen
    // that tears down its own controller when it closes.
    auto *controller = new QObject;
    controller->setObjectName(QStringLiteral("testController"));
    auto *tick = new QTimer(controller);
    // A minute is far longer than the waits after the sign-out, so the timer is still running when
    // the session is torn down.
    tick->start(60'000);
    bool disposed = false;
    // The session gets the controller together with a function to run at its end. That function
    // captures a local flag by reference, so the sign-out must happen before this test function
    // returns.
    session->adoptController(controller, [&disposed, tick] {
        disposed = true;
        tick->stop();
    });
    userObjects << controller << tick;
    auto *callScreen = new QWidget(root);
    // A child of the call screen, so it is expected to disappear along with the screen and needs
    // no entry of its own in the session.
    QPointer<QObject> callController(new QObject(callScreen));
    int screenTeardowns = 0;
    // The closer counts its calls and leaves the deletion to the event loop, as a real screen may
    // still be on the call stack when it is closed.
    session->openScreens().add(callScreen, [callScreen, &screenTeardowns] {
        ++screenTeardowns;
        callScreen->deleteLater();
    });
    userObjects << callScreen << callController.data();

    // A request still waiting for its reply.
    m_family->route("GET", "/v1/slow", FamilyReply::json(QJsonObject{}).delayed(10'000));
    bool requestFailed = false;
    // The coroutine takes its client and flag as parameters and captures nothing. The flag is a
    // local of this test, which is why the test waits for it to be set before it ends.
    auto pending = [](ServiceClient &client, bool &failed) -> QCoro::Task<> {
        try {
            co_await client.serviceCall(QStringLiteral("GET"), QStringLiteral("/v1/slow"));
        } catch (const ServiceFailure &) {
            failed = true;
        }
    };
    startDetached(pending(session->client(), requestFailed));
    // Makes sure that the request is really under way; a sign-out before it was sent would not
    // show that a pending one is aborted.
    QTRY_VERIFY(session->client().transport()->inFlight() == 1);

    auto *signOut = root->findChild<QPushButton *>(QStringLiteral("signOutButton"));
    QVERIFY(signOut);
    QTest::mouseClick(signOut, Qt::LeftButton);
    QTRY_VERIFY(m_gate->findChild<SignInScreen *>());
    // These two are not polled: both teardowns must have run by the time the sign-in screen
    // exists. The count must be exactly 1, since closing a screen twice would run its cleanup
    // twice.
    QVERIFY(disposed);
    QCOMPARE(screenTeardowns, 1);
    // The reply is held back for 10 seconds and QTRY waits 5 by default, so a request merely left
    // to finish would miss this check.
    QTRY_VERIFY(requestFailed); // aborted, not left to time out
    // Nothing of the user is alive: session, store, channel, sockets,
    // timers, controllers, screens.
    QTRY_VERIFY(std::all_of(userObjects.cbegin(), userObjects.cend(), [](const QPointer<QObject> &o) { return !o; }));
    QTRY_COMPARE(m_family->realtime().connectedCount(std::nullopt), 0);
    QTRY_COMPARE(m_family->openConnectionCount(), 0);

    // The next sign-in starts clean.
    SignedInFrame *again = signIn(m_parent);
    QVERIFY(again);
    SignedInSession &fresh = again->session();
    QVERIFY(!fresh.isClosed());
    // The new session must not inherit the controller or the open screen registered above, neither
    // in its lists nor by name.
    QVERIFY(fresh.controllers().isEmpty());
    QVERIFY(!fresh.controller<QObject>(QStringLiteral("testController")));
    QCOMPARE(fresh.openScreens().size(), 0);
    QVERIFY(fresh.store().state().loading);
    QTRY_VERIFY(!fresh.store().state().loading);
    QVERIFY(!fresh.store().state().devices.isEmpty());
}

void TestSignedInRoot::homeScreenSignsOutFromItsMenu()
{
    installSignedInHome();
    SignedInFrame *root = signIn(m_parent);
    QVERIFY(root);
    // The installed content builder decides what the frame holds, so the home screen is found
    // inside it and the plain sign-out button is not used here.
    auto *home = root->findChild<HomeScreen *>();
    QVERIFY(home);
    QTRY_VERIFY(!root->store().state().loading);
    QVERIFY(tlmtest::saveScreenshot(m_gate, QStringLiteral("signed-in-home")));
    QVERIFY(hasHomeDestination(QStringLiteral("deleteAccount")));
    // The menu entry's action is called directly with the session and the home screen, so the test
    // does not depend on how the menu is drawn.
    homeDestination(QStringLiteral("logout"))({root->session(), home, nullptr});
    QTRY_VERIFY(m_rig.screen());
    QCOMPARE(m_identity->phase(), IdentityClient::Phase::signedOut);
    // The builder is static and outlives this test; left in place, it would change the frame in
    // later tests.
    SignedInFrame::setContentBuilder({});
}

void TestSignedInRoot::signOutClosesWhatTheUserOpened()
{
    // The app's root: the gate its first page, what home opens over it.
    installSignedInHome();
    // The rig's own gate gives way to one inside the application root, on the same client. From
    // here m_gate points to a destroyed object, so frame() and signIn() cannot be used in this
    // test.
    m_rig.gate.reset();
    auto app = std::make_unique<RootApplication>([this] { return new SignInGate(*m_identity); });
    app->resize(1200, 860);
    app->show();
    app->activateWindow();
    // Without an active window QApplication has no focus widget, and the focus check at the end
    // could not succeed.
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *navigator = app->navigator();
    QTRY_VERIFY(app->findChild<SignInScreen *>());
    QPointer<QWidget> gate = navigator->topLayer();
    QVERIFY(qobject_cast<SignInGate *>(gate));
    submitSignIn(app->findChild<SignInScreen *>(), m_parent, kPassword);
    QPointer<HomeScreen> home;
    // The assignment is repeated at every poll until home exists. The inner parentheses mark it as
    // intended and not as a mistyped comparison.
    QTRY_VERIFY((home = app->findChild<HomeScreen *>()));
    // A page, a dialog-style screen, a sheet and a dialog over home.
    navigator->push(new ConfirmDialogContent(QStringLiteral("page"), QStringLiteral("page")));
    openAdaptiveScreen(new ConfirmDialogContent(QStringLiteral("screen"), QStringLiteral("screen")), home);
    auto sheet = showModalSheet(home, new ConfirmDialogContent(QStringLiteral("sheet"), QStringLiteral("sheet")));
    auto dialog = showAppDialog(home, new ConfirmDialogContent(QStringLiteral("dialog"), QStringLiteral("dialog")));
    // Five layers: the gate at the bottom, then the page, the screen, the sheet and the dialog.
    QTRY_COMPARE(navigator->layers().size(), 5);
    QList<QPointer<QWidget>> opened;
    // mid(1) leaves out the gate, the one layer that has to survive the sign-out.
    for (QWidget *layer : navigator->layers().mid(1))
        opened.append(layer);

    homeDestination(QStringLiteral("logout"))({home->session(), home, nullptr});
    QTRY_VERIFY(app->findChild<SignInScreen *>() && app->findChild<SignInScreen *>()->isVisible());
    // Nothing the user opened stays: the gate is the only layer, on top,
    // with the focus, and a click reaches it.
    QTRY_COMPARE(navigator->layers(), QList<QWidget *>{gate.data()});
    // Leaving the navigator's list is not enough; the four widgets must also be destroyed, since
    // each could hold data of the user.
    QTRY_VERIFY(std::all_of(opened.cbegin(), opened.cend(), [](const QPointer<QWidget> &w) { return !w; }));
    QTRY_VERIFY(!home);
    // A null focus widget gives false and is polled again, so focus may arrive late but must end
    // up inside the gate.
    QTRY_VERIFY(gate->isAncestorOf(QApplication::focusWidget()));
    const QPoint centre = gate->mapTo(app.get(), gate->rect().center());
    // childAt returns the visible child at that point, so a leftover overlay would be found here
    // in place of the gate, even one that draws nothing.
    QWidget *hit = app->childAt(centre);
    QVERIFY(hit && gate->isAncestorOf(hit));
    SignedInFrame::setContentBuilder({});
}

QTEST_MAIN(TestSignedInRoot)
#include "tst_signed_in_root.moc"
