#pragma once

#include "platform/webrtc/webrtc_error.h"

#include <QCoreApplication>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace webrtc {

// Shared part of a pending operation, so an owner can fail every operation
// it still has outstanding when it closes.
struct PendingStateBase {
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;

    void finish()
    {
        done = true;
        if (auto h = std::exchange(waiter, {}))
            h.resume();
    }
    void reject(std::exception_ptr e)
    {
        if (done)
            return;
        error = std::move(e);
        finish();
    }
    // Fails the operation from a fresh turn of the event loop, never from
    // inside the caller (which may be a destructor).
    static void rejectLater(const std::shared_ptr<PendingStateBase> &state, const QString &code)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [state, code] { state->reject(std::make_exception_ptr(Error(code))); },
            Qt::QueuedConnection);
    }
};

// The result of an operation finished later on the UI thread; co_await-able.
template<typename T>
class Pending {
public:
    struct State : PendingStateBase {
        std::optional<T> value;
    };

    Pending() : m_state(std::make_shared<State>()) { }

    void resolve(T value) const
    {
        if (m_state->done)
            return;
        m_state->value = std::move(value);
        m_state->finish();
    }
    void reject(const QString &code, const QString &detail = {}) const
    {
        m_state->reject(std::make_exception_ptr(Error(code, detail)));
    }
    std::shared_ptr<PendingStateBase> state() const { return m_state; }

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> h) const { m_state->waiter = h; }
    T await_resume() const
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

private:
    std::shared_ptr<State> m_state;
};

using PendingVoid = Pending<std::monostate>;

} // namespace webrtc
