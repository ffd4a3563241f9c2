// The application and the stand-in stopped by a signal, as Ctrl+C or a kill
// stops a run of scripts/run, while the signed-in app is live on the
// stand-in: the app ends cleanly (also when started with SIGINT ignored, as
// a shell starts a background job), the stand-in writes the identity
// emulator's accounts, and the next run accepts the stored sign-in.
#include "platform/identity/rest_identity_client.h"
#include "tests/standin/standin_process.h"
#include "tests/support/identity/identity_emulator.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QStringList kQuiet{QStringLiteral("--identity"), QStringLiteral("--usage-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--battery-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--request-interval-ms"), QStringLiteral("0"),
                         QStringLiteral("--link-delay-ms"), QStringLiteral("0")};

// The app's own identity options (its keyring entry included), pointed at
// the stand-in's emulator: what this client stores, the app restores.
IdentityOptions appOptions(const StandinProcess &standin)
{
    IdentityOptions options;
    options.apiKey = QStringLiteral("standin-test");
    options.identityBaseUrl = standin.env(QStringLiteral("TLM_IDENTITY_URL"));
    options.secureTokenBaseUrl = standin.env(QStringLiteral("TLM_SECURETOKEN_URL"));
    options.requestTimeoutMs = 10000;
    return options;
}

// tlm_parent as scripts/run starts it: offscreen, in private folders, with
// the stand-in's env file; SIGINT ignored as in a background job.
class AppProcess {
public:
    AppProcess(const QString &home, const StandinProcess &standin, const QStringList &envNames)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char *folder : {"RUNTIME", "DATA", "CONFIG", "CACHE", "STATE"}) {
            const QString path = home + QLatin1Char('/') + QLatin1String(folder).toString().toLower();
            QDir().mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(folder)), path);
        }
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QLatin1String("/runtime"));
        env.remove(QStringLiteral("XDG_SESSION_ID"));
        env.insert(QStringLiteral("TLM_TEST_MEDIA"), QStringLiteral("1"));
        for (const QString &name : envNames)
            env.insert(name, standin.env(name));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { ::signal(SIGINT, SIG_IGN); });
        m_process.start(QStringLiteral(TLM_PARENT_BINARY), {});
    }

    ~AppProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_output;
};

const QStringList kAppEnv{QStringLiteral("TLM_SERVICE_URL"), QStringLiteral("TLM_SERVICE_CA"),
                          QStringLiteral("TLM_UPDATE_MANIFEST_URL"), QStringLiteral("TLM_WEBRTC_LOOPBACK"),
                          QStringLiteral("TLM_UPDATE_ALLOWED_HOSTS"), QStringLiteral("TLM_UPDATE_CA"),
                          QStringLiteral("TLM_MAP_TILE_TEMPLATES"), QStringLiteral("TLM_POSITION_SOURCE"),
                          QStringLiteral("TLM_IDENTITY_URL"), QStringLiteral("TLM_SECURETOKEN_URL")};

// A D-Bus session of this test's own with an unlocked secret store kept in
// a private folder: the app's keyring entry has one fixed name, and a
// store shared with other programs that use it at the same time (its file
// is the user's) would hand one program's sign-in to another.
class PrivateKeyring {
public:
    ~PrivateKeyring()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(5000);
        }
    }

    // Starts the session and makes it this process's (and its children's).
    bool start(QString *error)
    {
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(10000)
            || !QTest::qWaitFor([this] { return m_bus.canReadLine() || m_bus.state() != QProcess::Running; }, 30000)
            || !m_bus.canReadLine()) {
            *error = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(m_bus.readAllStandardError());
            return false;
        }
        const QByteArray address = m_bus.readLine().trimmed();
        QProcess keyring;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        keyring.setProcessEnvironment(env);
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        keyring.write("tlm-test-keyring");
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(30000) || keyring.exitCode() != 0) {
            *error = QStringLiteral("gnome-keyring-daemon did not start: ") + QString::fromLocal8Bit(keyring.readAll());
            return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
};

} // namespace

class TestAppStop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_keyring.start(&error), qPrintable(error));
    }

    void init()
    {
        if (IdentityEmulator::firebaseExecutable().isEmpty())
            QSKIP("firebase-tools not installed (scripts/bootstrap installs it)");
    }

    void stopSignalKeepsSignIn_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("kill") << int(SIGTERM);
    }

    void stopSignalKeepsSignIn()
    {
        QFETCH(int, signal);
        QTemporaryDir state;
        QTemporaryDir home;
        QString uid;
        {
            StandinProcess standin(state.path());
            QVERIFY2(standin.start(kQuiet, 120000), qPrintable(standin.errorText()));
            RestIdentityClient client(appOptions(standin));
            uid = tlmtest::runTask(client.signInWithEmailAndPassword(standin.env(QStringLiteral("TLM_DEMO_EMAIL")),
                                                                     standin.env(QStringLiteral("TLM_DEMO_PASSWORD"))))
                      .uid;

            // The app restores the sign-in and opens its live channel to the
            // family service.
            AppProcess app(home.path(), standin, kAppEnv);
            QVERIFY2(QTest::qWaitFor([&] {
                         return standin.output().contains(QLatin1String("realtime socket connected"))
                             || app.process().state() == QProcess::NotRunning;
                     }, 120000),
                     qPrintable(app.output()));
            QVERIFY2(app.process().state() == QProcess::Running, qPrintable(app.output()));

            ::kill(pid_t(app.process().processId()), signal);
            QVERIFY2(app.process().waitForFinished(60000), qPrintable(app.output()));
            QVERIFY2(app.process().exitStatus() == QProcess::NormalExit && app.process().exitCode() == 0,
                     qPrintable(QStringLiteral("exit %1/%2:\n").arg(int(app.process().exitStatus())).arg(app.process().exitCode())
                                + app.output()));
            QVERIFY2(app.output().contains(QStringLiteral("stop signal %1 received").arg(signal)), qPrintable(app.output()));

            QVERIFY2(standin.stopWith(signal),
                     qPrintable(QStringLiteral("stand-in exit %1/%2:\n").arg(int(standin.process().exitStatus()))
                                    .arg(standin.process().exitCode()) + standin.output().right(4000)));
        }

        // The next run: the app's stored sign-in is still the demo parent's.
        StandinProcess next(state.path());
        QVERIFY2(next.start(kQuiet, 120000), qPrintable(next.errorText()));
        RestIdentityClient restarted(appOptions(next));
        tlmtest::runTask(restarted.restoreSignIn());
        QCOMPARE(restarted.phase(), IdentityClient::Phase::signedIn);
        QCOMPARE(restarted.currentUser()->uid, uid);
        QVERIFY(!tlmtest::runTask(restarted.idTokenResult(true)).token.isEmpty());
    }

private:
    PrivateKeyring m_keyring;
};

QTEST_GUILESS_MAIN(TestAppStop)
#include "tst_app_stop.moc"
