#include "app/account/pin_error_text.h"

#include "app/account/local_lock_controller.h"
#include "app/account/pin_field.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/kit/formatting.h"

#include <QLineEdit>

QString pinErrorText(PinCheck result, const LocalLockController &controller)
{
    const S &texts = currentTexts();
    switch (result) {
    case PinCheck::locked: {
        // A lock-out that has just ended counts as 0 and shows as 1 minute.
        const auto remaining = controller.pinLockoutRemaining().value_or(std::chrono::milliseconds(0));
        return texts.pinTooManyTries(formatShortDuration(lockoutMinutes(remaining)));
    }
    case PinCheck::wrong:
        return texts.pinWrongTriesLeft(LocalLockController::kFailsPerLockout
                                       - controller.state().pinFails % LocalLockController::kFailsPerLockout);
    case PinCheck::ok:
        break;
    }
    return {};
}

QCoro::Task<std::optional<QString>> checkEnteredPin(LocalLockController *lock, QString pin)
{
    QPointer<LocalLockController> controller(lock);
    if (!controller)
        co_return QString();
    std::optional<PinCheck> result;
    std::optional<QString> failure;
    try {
        result = co_await controller->checkParentPin(pin);
    } catch (const std::exception &) {
        // The count could not be stored: the entry does not count as right.
        failure = saveFailedText(std::current_exception());
    }
    if (!result)
        co_return failure;
    if (*result == PinCheck::ok)
        co_return std::nullopt;
    if (!controller)
        co_return QString();
    co_return pinErrorText(*result, *controller);
}

QCoro::Task<bool> checkPinInField(LocalLockController *lock, PinField *field)
{
    QPointer<PinField> shown(field);
    if (!shown)
        co_return false;
    const std::optional<QString> error = co_await checkEnteredPin(lock, shown->text());
    if (!shown)
        co_return false;
    if (!error)
        co_return true;
    // A wrong PIN: the field is emptied and keeps the focus for the next try
    // (the Unlock button may have taken it).
    shown->clear();
    shown->setErrorText(error);
    shown->input()->setFocus(Qt::OtherFocusReason);
    co_return false;
}
