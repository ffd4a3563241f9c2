#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <utility>

// Awaits one emission of `signal` (or the sender's destruction). It listens
// from its construction, so it can be made before the action that emits
// (even synchronously), and awaited after. The waiting coroutine resumes
// from the event loop, never inside the emission, so it may delete the
// sender.
template<typename Sender, typename Signal>
class SignalWait
{
public:
    SignalWait(Sender *sender, Signal signal)
        : m_state(std::make_shared<State>())
    {
        const auto fire = [state = m_state](auto &&...) {
            if (state->fired)
                return;
            state->fired = true;
            if (const std::coroutine_handle<> waiting = std::exchange(state->waiting, {}))
                QMetaObject::invokeMethod(QCoreApplication::instance(), [waiting] { waiting.resume(); },
                                          Qt::QueuedConnection);
        };
        m_fired = QObject::connect(sender, signal, QCoreApplication::instance(), fire);
        m_destroyed = QObject::connect(sender, &QObject::destroyed, QCoreApplication::instance(), fire);
    }
    ~SignalWait()
    {
        QObject::disconnect(m_fired);
        QObject::disconnect(m_destroyed);
    }
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;

private:
    struct State
    {
        bool fired = false;
        std::coroutine_handle<> waiting;
    };
    struct Awaiter
    {
        std::shared_ptr<State> state;
        bool await_ready() const { return state->fired; }
        void await_suspend(std::coroutine_handle<> waiting) { state->waiting = waiting; }
        void await_resume() const {}
    };

public:
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_fired;
    QMetaObject::Connection m_destroyed;
};
