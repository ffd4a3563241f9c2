#pragma once

#include <QObject>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// Where a task raced against a time limit leaves its outcome. Shared by the
// waiting side and the task, so a task that outlives its limit still has
// somewhere to finish.
class TimeoutRace : public QObject {
    Q_OBJECT
public:
    bool done = false;
    std::exception_ptr failure;

Q_SIGNALS:
    void finished();
};

namespace detail {

template<typename T>
QCoro::Task<> runRaced(QCoro::Task<T> task, std::shared_ptr<TimeoutRace> race, std::shared_ptr<std::optional<T>> value)
{
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        race->failure = std::current_exception();
    }
    race->done = true;
    Q_EMIT race->finished();
}

inline QCoro::Task<> runRaced(QCoro::Task<void> task, std::shared_ptr<TimeoutRace> race,
                              std::shared_ptr<std::optional<bool>> value)
{
    try {
        co_await std::move(task);
        value->emplace(true);
    } catch (...) {
        race->failure = std::current_exception();
    }
    race->done = true;
    Q_EMIT race->finished();
}

} // namespace detail

// Awaits task for at most limit: its value, none when the limit passed
// first (the task then runs on and its outcome is dropped), or its failure
// rethrown. A void task yields true when it finished.
template<typename T, typename R = std::conditional_t<std::is_void_v<T>, bool, T>>
QCoro::Task<std::optional<R>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<TimeoutRace>();
    auto value = std::make_shared<std::optional<R>>();
    detail::runRaced(std::move(task), race, value);
    if (!race->done)
        co_await qCoro(race.get(), &TimeoutRace::finished, limit);
    if (!race->done)
        co_return std::nullopt;
    if (race->failure)
        std::rethrow_exception(race->failure);
    co_return *value;
}
