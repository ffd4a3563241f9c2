#include "app/kit/save_with_feedback.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/kit/snack_bar.h"

#include <exception>

QCoro::Task<bool> saveWithFeedback(QPointer<QWidget> context, QCoro::Task<> task)
{
    bool saved = false;
    QString text;
    try {
        co_await std::move(task);
        saved = true;
        text = currentCatalogue().commonSavedDeviceUpdates();
    } catch (const std::exception &) {
        text = savedRulesFailureText(std::current_exception());
    }
    if (context)
        showSnackBar(context, text);
    co_return saved;
}
