#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// Runs the dashboard's one-click device actions (lock, unlock, permission
// request, close or block an app) and keeps their progress while the page
// rebuilds around them. One action per key at a time: a click on a busy
// action sends nothing. The result text is shown as a snack bar and kept
// as the action's last outcome.
class DeviceActionRunner : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, running, succeeded, refused, timedOut, offline, failed };
    Q_ENUM(Phase)

    struct Outcome {
        Phase phase = Phase::idle;
        QString text;
    };

    explicit DeviceActionRunner(QWidget *context, QObject *parent = nullptr);

    // Waiting longer than this shows the timeout text; a late answer is
    // then ignored. 20 s unless set.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // Starts the action unless the key's action is running. False when it
    // was already running.
    bool run(const QString &key, std::function<QCoro::Task<>()> action, QString successText);

    QWidget *context() const { return m_context; }
    // Where the result texts show (a page that is built anew hands itself).
    void setContext(QWidget *context) { m_context = context; }
    bool isRunning(const QString &key) const { return outcome(key).phase == Phase::running; }
    Outcome outcome(const QString &key) const { return m_outcomes.value(key); }

    // Sign-out: stops every timer, forgets every action and runs no more.
    void dispose();

Q_SIGNALS:
    void changed(const QString &key);

private:
    void finish(const QString &key, quint64 generation, Outcome outcome);

    QPointer<QWidget> m_context;
    QHash<QString, Outcome> m_outcomes;
    QHash<QString, quint64> m_generations;
    quint64 m_nextGeneration = 1;
    int m_timeoutMs = 20000;
    bool m_disposed = false;
};
