/*
 * Awaits a device action and shows a ServiceFailure in a snack bar, unless the context died
 * meanwhile.
 */
#include "app/devices/failure_text.h"

#include "app/kit/snack_bar.h"
#include "app/l10n/user_text.h"

QCoro::Task<> runWithServiceErrorSnack(QPointer<QWidget> context, QCoro::Task<> action)
{
    try {
        co_await std::move(action);
    } catch (const ServiceFailure &failure) {
        if (context)
            showSnackBar(context, userText(failure));
    }
}
