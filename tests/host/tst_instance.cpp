/*
 * Runs the real host program as child processes to check that one instance serves a runtime
 * folder: a later start hands over to the running one and exits with 0. Processes given the same
 * home folder meet through it, and each case gets a fresh one. The cases wait for the first host's
 * "window shown" before starting another, then judge by exit codes, process state and printed
 * lines.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// tlm_parent started offscreen in a private runtime and data folder.
class HostProcess {
public:
    // Starts the program at once and returns without waiting; a program that fails to start shows
    // up later as not running. The environment has to be set before the start. Hosts built with
    // the same home share a runtime folder, which keeps them apart from an instance in the
    // tester's own session. Output and error streams are merged, so a message is found whichever
    // one it went to.
    explicit HostProcess(const QString &home, const QString &program = QStringLiteral(TLM_PARENT))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QLatin1String("/run"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QLatin1String("/data"));
        env.remove(QStringLiteral("XDG_SESSION_ID"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, {});
    }

    // Ends a host that is still running and waits for it, so that it is gone before the next
    // init() deletes the folder it uses.
    ~HostProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Gathers output until the text appears, the process ends or the time runs out. Text printed
    // before the call counts too, since the whole output so far is searched. Stopping at exit
    // saves the wait: a host that dies after one second gives false then, not after ten. The last
    // check tells a match from an early exit.
    bool waitForOutput(const QString &text, int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [this, &text] {
                m_output += QString::fromUtf8(m_process.readAll());
                return m_output.contains(text) || m_process.state() == QProcess::NotRunning;
            },
            timeoutMs)
               && m_output.contains(text);
    }

    // Adds what is still unread to what waitForOutput() already took, so the result is everything
    // printed so far.
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

class TestInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("run"))));
        // A runtime folder is expected to be open to its owner alone, while mkpath() leaves the
        // mode to the umask.
        QFile::setPermissions(m_home->filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void secondStartHandsOverAndExitsZero()
    {
        HostProcess first(m_home->path());
        QVERIFY2(first.waitForOutput(QStringLiteral("window shown")), qPrintable(first.output()));

        HostProcess second(m_home->path());
        QVERIFY(second.process().waitForFinished(10000));
        // An exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY2(second.output().contains(QLatin1String("handed over")), qPrintable(second.output()));
        QVERIFY(!second.output().contains(QLatin1String("window shown")));

        // The first host may print its side after the second has exited, so these lines are waited
        // for rather than looked up once.
        QVERIFY2(first.waitForOutput(QStringLiteral("another start asked for the window")), qPrintable(first.output()));
        QVERIFY2(first.waitForOutput(QStringLiteral("window is in front")), qPrintable(first.output()));
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    void startAfterKilledInstanceSucceeds()
    {
        auto first = std::make_unique<HostProcess>(m_home->path());
        QVERIFY2(first->waitForOutput(QStringLiteral("window shown")), qPrintable(first->output()));
        first->process().kill(); // SIGKILL: no clean-up at all
        QVERIFY(first->process().waitForFinished(5000));
        // Confirms the premise: the killed host left its lock file, so the next start meets a
        // stale one.
        QVERIFY(QFile::exists(m_home->filePath(QStringLiteral("run/WrenhollowParent.lock"))));
        first.reset();

        HostProcess next(m_home->path());
        QVERIFY2(next.waitForOutput(QStringLiteral("window shown")), qPrintable(next.output()));
        QCOMPARE(next.process().state(), QProcess::Running);

        // A third start shows that the host which took over the stale lock is a full instance:
        // others hand over to it.
        HostProcess third(m_home->path());
        QVERIFY(third.process().waitForFinished(10000));
        QCOMPARE(third.process().exitCode(), 0);
        QVERIFY2(next.waitForOutput(QStringLiteral("another start asked for the window")), qPrintable(next.output()));
    }

    // A copy in a folder without the application library: the engine
    // cannot start, so there is no window and the exit code is 1.
    void missingApplicationExitsOne()
    {
        const QString copy = copyProgram(QStringLiteral("tlm_parent"));
        HostProcess host(m_home->path(), copy);
        QVERIFY(host.process().waitForFinished(10000));
        QCOMPARE(host.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.process().exitCode(), 1);
        QVERIFY2(host.output().contains(QLatin1String("could not be started")), qPrintable(host.output()));
        // A start that fails must leave no lock file behind.
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("run/WrenhollowParent.lock"))));
    }

    // The copy differs in path and file name but shares the runtime folder, so it still exits with
    // 0 and opens no window. Unlike a second start of the same program, it does not bring the
    // running window to the front.
    void copyUnderAnotherNameCountsAsRunningInstance()
    {
        HostProcess first(m_home->path());
        QVERIFY2(first.waitForOutput(QStringLiteral("window shown")), qPrintable(first.output()));
        HostProcess copy(m_home->path(), copyProgram(QStringLiteral("other_name")));
        QVERIFY(copy.process().waitForFinished(10000));
        QCOMPARE(copy.process().exitCode(), 0);
        QVERIFY(!copy.output().contains(QLatin1String("window shown")));
        // The running window stays where it is.
        QVERIFY2(first.waitForOutput(QStringLiteral("another program; nothing shown")), qPrintable(first.output()));
        // Checked after the first host has reported its decision; earlier, the line could be
        // missing just because the request had not been handled.
        QVERIFY(!first.output().contains(QLatin1String("window is in front")));
    }

private:
    // Puts the program alone in a bin folder under the case's home, so it goes away with that
    // home. QFile::copy() carries the permissions over, which keeps the copy executable, and it
    // does not overwrite, so an existing copy is reused.
    QString copyProgram(const QString &name)
    {
        QDir().mkpath(m_home->filePath(QStringLiteral("bin")));
        const QString path = m_home->filePath(QStringLiteral("bin/") + name);
        if (!QFile::exists(path))
            QFile::copy(QStringLiteral(TLM_PARENT), path);
        return path;
    }

    // Replacing it in init() deletes the previous case's folder with its lock file and data.
    std::unique_ptr<QTemporaryDir> m_home;
};

// No GUI application is needed here: the windows belong to the child processes.
QTEST_GUILESS_MAIN(TestInstance)
#include "tst_instance.moc"
