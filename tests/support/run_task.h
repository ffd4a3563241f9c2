#pragma once

#include <qcoro/qcorotask.h>

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tlmtest {

// Runs the event loop until `task` finishes (or `timeoutMs` passes) and
// gives its result; its exception is rethrown here. For tests and benches
// (QCoro::waitFor of this QCoro version never returns when the task throws).
namespace detail {
template<typename T>
struct TaskWait {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
};

template<typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<TaskWait<T>> wait)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            wait->value = co_await std::move(task);
    } catch (...) {
        wait->error = std::current_exception();
    }
    wait->done = true;
    wait->loop.quit();
}
} // namespace detail

template<typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 30000)
{
    auto wait = std::make_shared<detail::TaskWait<T>>();
    detail::drive<T>(std::move(task), wait);
    if (!wait->done) {
        QTimer::singleShot(timeoutMs, &wait->loop, &QEventLoop::quit);
        wait->loop.exec();
    }
    if (!wait->done)
        throw std::runtime_error("task did not finish in time");
    if (wait->error)
        std::rethrow_exception(wait->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*wait->value);
}

} // namespace tlmtest
