#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>

#include <functional>

// Runs media steps (sender and microphone changes) strictly one after the
// other, in the order they were asked for; a failing step does not stop
// the ones behind it.
class MediaStepChain : public QObject {
    Q_OBJECT
public:
    using Step = std::function<QCoro::Task<bool>()>;
    using QObject::QObject;

    // Waits for the earlier steps, runs `step` and gives its result (false
    // when it threw, or when the chain went away meanwhile).
    QCoro::Task<bool> run(Step step);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void stepDone();

private:
    bool m_busy = false;
};
