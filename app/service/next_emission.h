#pragma once

#include <QObject>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>

// The one object a signal wait of nextEmission() is resumed through.
class EmissionRelay : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void passed();
};

// Awaits the next emission of `signal` by `sender`. qCoro(sender, signal)
// queues its resumption on the sender itself, and Qt delivers a call that
// was queued before the disconnect: a sender that emits twice before the
// event loop runs would resume the waiting coroutine a second time, at
// whatever it awaits next. Here the call is queued on a relay that goes
// with the wait, so a second emission reaches nothing. Never resumes when
// the sender goes away first.
template<typename T, typename Signal>
QCoro::Task<> nextEmission(T *sender, Signal signal)
{
    EmissionRelay relay;
    QObject::connect(sender, signal, &relay, [&relay] { Q_EMIT relay.passed(); });
    co_await qCoro(&relay, &EmissionRelay::passed);
}

// The same for at most `timeout`: true when the signal came first.
template<typename T, typename Signal>
QCoro::Task<bool> nextEmission(T *sender, Signal signal, std::chrono::milliseconds timeout)
{
    EmissionRelay relay;
    QObject::connect(sender, signal, &relay, [&relay] { Q_EMIT relay.passed(); });
    const auto passed = co_await qCoro(&relay, &EmissionRelay::passed, timeout);
    co_return passed.has_value();
}
