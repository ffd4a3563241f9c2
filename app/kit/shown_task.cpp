/*
 * Wraps a task in a coroutine that catches whatever it throws, logs it and tells it in a snack
 * bar, then starts that wrapper detached.
 */
#include "app/kit/shown_task.h"

#include "app/kit/snack_bar.h"
#include "app/l10n/user_text.h"
#include "app/service/detached_task.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

Q_LOGGING_CATEGORY(lcShownTask, "tlm.action")

namespace {

// Both parameters are taken by value, so they live in the coroutine's frame; the guarded pointer
// turns null if the widget dies during the wait.
QCoro::Task<> runShown(QPointer<QWidget> context, QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(lcShownTask) << "action failed:" << e.what();
        if (context)
            showSnackBar(context, userText(std::current_exception()));
    } catch (...) {
        qCWarning(lcShownTask) << "action failed";
        if (context)
            showSnackBar(context, userText(std::current_exception()));
    }
}

} // namespace

void startShown(QWidget *context, QCoro::Task<> task)
{
    startDetached(runShown(QPointer<QWidget>(context), std::move(task)));
}
