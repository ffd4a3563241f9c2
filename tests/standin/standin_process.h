#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

// The tlm_standin binary run as scripts/run runs it: started on a state
// folder, ready once it has written the folder's env file, stopped with
// SIGTERM as Ctrl+C or the script's exit trap stop it.
class StandinProcess {
public:
    explicit StandinProcess(QString stateDir) : mStateDir(std::move(stateDir)) {}
    ~StandinProcess() { stop(); }

    // Starts it with these extra arguments and waits for its env file;
    // false (with the output in errorText) when it does not get there.
    // The identity emulator's first start can take a minute on a busy machine.
    bool start(const QStringList &arguments, int timeoutMs = 90000);
    // SIGTERM, then waits for the exit; true when it exited cleanly.
    bool stop();
    // As scripts/run stops it on Ctrl+C or a kill: `signal`, at once
    // followed by the exit trap's SIGTERM; true when it exited cleanly.
    bool stopWith(int signal);
    // Its output so far.
    QString output();

    QString stateDir() const { return mStateDir; }
    // The variables of the env file ("TLM_SERVICE_URL", "TLM_SERVICE_CA").
    QString env(const QString &name) const { return mEnv.value(name); }
    QString errorText() const { return mError; }
    QProcess &process() { return mProcess; }

private:
    QString mStateDir;
    QProcess mProcess;
    QMap<QString, QString> mEnv;
    QString mError;
    QString mOutput;
};
