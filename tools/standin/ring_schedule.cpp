/*
 * One repeating timer, started by the first connection, drives the ringers in rotation.
 */
#include "tools/standin/ring_schedule.h"

#include <algorithm>

RingSchedule::RingSchedule(int intervalMs, std::vector<Ringer> ringers, QObject *parent)
    : QObject(parent), m_intervalMs(intervalMs), m_ringers(std::move(ringers))
{
    m_timer.setInterval(std::max(intervalMs, 1));
    connect(&m_timer, &QTimer::timeout, this, &RingSchedule::due);
}

void RingSchedule::appConnected()
{
    // The empty check also protects the modulo in due(); the active check keeps a reconnecting app
    // from restarting the interval.
    if (m_intervalMs > 0 && !m_ringers.empty() && !m_timer.isActive())
        m_timer.start();
}

void RingSchedule::due()
{
    const bool anyBusy = std::any_of(m_ringers.begin(), m_ringers.end(), [](const Ringer &r) { return r.busy(); });
    if (anyBusy)
        return;
    // A busy tick returned above, so no ringer loses its turn.
    const int ringer = m_next;
    m_next = (m_next + 1) % int(m_ringers.size());
    m_ringers[size_t(ringer)].ring();
    Q_EMIT rang(ringer);
}
