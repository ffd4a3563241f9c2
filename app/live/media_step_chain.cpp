#include "app/live/media_step_chain.h"

#include "app/service/next_emission.h"

#include <QPointer>

QCoro::Task<bool> MediaStepChain::run(Step step)
{
    QPointer<MediaStepChain> self(this);
    while (self && m_busy)
        co_await nextEmission(this, &MediaStepChain::stepDone);
    if (!self)
        co_return false;
    m_busy = true;
    bool ok = false;
    try {
        ok = co_await step();
    } catch (...) {
        ok = false;
    }
    if (!self)
        co_return false;
    m_busy = false;
    Q_EMIT stepDone();
    co_return ok;
}
