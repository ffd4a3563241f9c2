// The stand-in run twice on one state folder, as two runs of scripts/run:
// the identity emulator keeps its accounts in the folder, so the app's
// identity client finds its stored sign-in still valid and the demo parent
// signs in with the same password.
#include "platform/identity/rest_identity_client.h"
#include "tests/standin/standin_process.h"
#include "tests/support/identity/identity_emulator.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList kQuiet{QStringLiteral("--identity"), QStringLiteral("--usage-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--battery-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--request-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--link-delay-ms"), QStringLiteral("0")};

IdentityOptions optionsOf(const StandinProcess &standin, const QString &credentialKey)
{
    IdentityOptions options;
    options.apiKey = QStringLiteral("standin-test");
    options.identityBaseUrl = standin.env(QStringLiteral("TLM_IDENTITY_URL"));
    options.secureTokenBaseUrl = standin.env(QStringLiteral("TLM_SECURETOKEN_URL"));
    options.credentialService = QStringLiteral("tlm-test-standin");
    options.credentialKey = credentialKey;
    options.requestTimeoutMs = 10000;
    return options;
}

} // namespace

class TestSignInKept : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (IdentityEmulator::firebaseExecutable().isEmpty())
            QSKIP("firebase-tools not installed (scripts/bootstrap installs it)");
    }

    void restartKeepsSignInAndPassword()
    {
        QTemporaryDir state;
        const QString key = QStringLiteral("kept-%1").arg(QCoreApplication::applicationPid());
        QString email;
        QString password;
        QString uid;
        {
            StandinProcess first(state.path());
            QVERIFY2(first.start(kQuiet, 120000), qPrintable(first.errorText()));
            email = first.env(QStringLiteral("TLM_DEMO_EMAIL"));
            password = first.env(QStringLiteral("TLM_DEMO_PASSWORD"));
            QVERIFY2(!password.isEmpty(), "the first run printed no demo password");
            RestIdentityClient client(optionsOf(first, key));
            const IdentityUser user = tlmtest::runTask(client.signInWithEmailAndPassword(email, password));
            QVERIFY(user.emailVerified);
            uid = user.uid;
            QVERIFY(first.stop());
        }

        StandinProcess second(state.path());
        QVERIFY2(second.start(kQuiet, 120000), qPrintable(second.errorText()));
        QCOMPARE(second.env(QStringLiteral("TLM_DEMO_PASSWORD")), password);
        QCOMPARE(second.env(QStringLiteral("TLM_DEMO_EMAIL")), email);

        // The app's start: the stored sign-in is accepted by the new emulator,
        // and its refresh token still gives fresh tokens.
        RestIdentityClient restarted(optionsOf(second, key));
        tlmtest::runTask(restarted.restoreSignIn());
        QCOMPARE(restarted.phase(), IdentityClient::Phase::signedIn);
        QVERIFY(restarted.currentUser());
        QCOMPARE(restarted.currentUser()->uid, uid);
        const IdTokenResult fresh = tlmtest::runTask(restarted.idTokenResult(true));
        QVERIFY(!fresh.token.isEmpty());

        // The printed password still opens the account.
        RestIdentityClient other(optionsOf(second, key + QStringLiteral("-other")));
        QCOMPARE(tlmtest::runTask(other.signInWithEmailAndPassword(email, password)).uid, uid);
        tlmtest::runTask(other.signOut());
        tlmtest::runTask(restarted.signOut());
    }

    // A run that ends without its stop, or whose stop is cut short while
    // it writes the accounts, leaves one whole export that the next run
    // reads: the kept account, not a new one under the same e-mail.
    void stopCutShortKeepsAccounts_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::newRow("stand-in killed") << QStringLiteral("kill");
        QTest::newRow("between the renames") << QStringLiteral("renames");
        QTest::newRow("export beside the folder") << QStringLiteral("beside");
    }

    void stopCutShortKeepsAccounts()
    {
        QFETCH(QString, cut);
        QTemporaryDir state;
        const QString key = QStringLiteral("cut-%1-%2").arg(QCoreApplication::applicationPid()).arg(cut);
        const QString data = state.filePath(QStringLiteral("identity"));
        QString uid;
        {
            StandinProcess first(state.path());
            QVERIFY2(first.start(kQuiet, 120000), qPrintable(first.errorText()));
            RestIdentityClient client(optionsOf(first, key));
            uid = tlmtest::runTask(client.signInWithEmailAndPassword(first.env(QStringLiteral("TLM_DEMO_EMAIL")),
                                                                     first.env(QStringLiteral("TLM_DEMO_PASSWORD"))))
                      .uid;
            if (cut == QLatin1String("kill")) {
                first.process().kill();
                QVERIFY(first.process().waitForFinished(10000));
            } else {
                QVERIFY(first.stop());
            }
        }
        if (cut == QLatin1String("renames")) {
            // The last export moved aside, the new one not yet whole.
            QVERIFY(QDir().rename(data, data + QStringLiteral(".old")));
            QVERIFY(QDir().mkpath(data + QStringLiteral(".next/auth_export")));
        } else if (cut == QLatin1String("beside")) {
            QVERIFY(QDir().rename(data, data + QStringLiteral(".next")));
        }

        StandinProcess second(state.path());
        QVERIFY2(second.start(kQuiet, 120000), qPrintable(second.errorText()));
        RestIdentityClient restarted(optionsOf(second, key));
        tlmtest::runTask(restarted.restoreSignIn());
        QCOMPARE(restarted.phase(), IdentityClient::Phase::signedIn);
        QCOMPARE(restarted.currentUser()->uid, uid);
        QVERIFY(!QFileInfo::exists(data + QStringLiteral(".next")));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral(".old")));
        tlmtest::runTask(restarted.signOut());
    }
};

QTEST_GUILESS_MAIN(TestSignInKept)
#include "tst_sign_in_kept.moc"
