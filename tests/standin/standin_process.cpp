#include "tests/standin/standin_process.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

bool StandinProcess::start(const QStringList &arguments, int timeoutMs)
{
    const QString envPath = QDir(mStateDir).filePath(QStringLiteral("env"));
    QFile::remove(envPath);
    mEnv.clear();
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
    mProcess.start(QStringLiteral(TLM_STANDIN_BINARY), QStringList{QStringLiteral("--state-dir"), mStateDir} + arguments);
    const bool ready = QTest::qWaitFor([&] { return QFile::exists(envPath) || mProcess.state() == QProcess::NotRunning; }, timeoutMs);
    QFile env(envPath);
    if (!ready || !env.open(QIODevice::ReadOnly | QIODevice::Text)) {
        mError = output();
        return false;
    }
    // Lines of the form: export NAME=value or export NAME='value'
    for (const QByteArray &line : env.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (!line.startsWith("export ") || eq < 0)
            continue;
        QString value = QString::fromUtf8(line.mid(eq + 1));
        if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("'\\''"), QStringLiteral("'"));
        mEnv.insert(QString::fromUtf8(line.mid(7, eq - 7)), value);
    }
    return true;
}

bool StandinProcess::stop()
{
    return stopWith(SIGTERM);
}

bool StandinProcess::stopWith(int signal)
{
    if (mProcess.state() == QProcess::NotRunning)
        return true;
    const pid_t pid = pid_t(mProcess.processId());
    ::kill(pid, signal);
    if (signal != SIGTERM)
        ::kill(pid, SIGTERM);
    // Its stop writes the identity emulator's accounts first (at most 30 s).
    if (!mProcess.waitForFinished(60000)) {
        mProcess.kill();
        mProcess.waitForFinished(5000);
        return false;
    }
    return mProcess.exitStatus() == QProcess::NormalExit && mProcess.exitCode() == 0;
}

QString StandinProcess::output()
{
    mOutput += QString::fromLocal8Bit(mProcess.readAll());
    return mOutput;
}
