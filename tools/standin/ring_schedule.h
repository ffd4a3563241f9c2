#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

// When the demo family rings the parent: the first ring one interval after
// the parent's app first connects (never in its first minutes), then one
// every interval, taking the ringers in turn. A ring that falls due while
// any ringer is busy (the parent in a call, or a ring still ringing) waits
// for the next interval, so two rings never come back to back.
class RingSchedule : public QObject {
    Q_OBJECT
public:
    struct Ringer {
        std::function<void()> ring;
        std::function<bool()> busy; // in a call or still ringing
    };

    // intervalMs 0 or less: never rings.
    RingSchedule(int intervalMs, std::vector<Ringer> ringers, QObject *parent = nullptr);

    // The parent's app connected; the first call starts the schedule.
    void appConnected();
    int intervalMs() const { return m_intervalMs; }

Q_SIGNALS:
    void rang(int ringer);

private:
    void due();

    int m_intervalMs;
    std::vector<Ringer> m_ringers;
    QTimer m_timer;
    int m_next = 0;
};
