#include "app/service/detached_task.h"

#include "app/service/realtime_log.h"

#include <exception>

namespace {

QCoro::Task<> logFailure(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(lcRealtime) << "background step failed:" << e.what();
    } catch (...) {
        qCWarning(lcRealtime) << "background step failed";
    }
}

} // namespace

void startDetached(QCoro::Task<> task)
{
    // Dropping the handle detaches the coroutine; it frees itself at its end.
    [[maybe_unused]] auto running = logFailure(std::move(task));
}
