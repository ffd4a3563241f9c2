#include "app/account/pin_dialog.h"

#include "app/account/local_lock_controller.h"
#include "app/account/pin_error_text.h"
#include "app/account/pin_field.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PinDialog::PinDialog(LocalLockController *controller, QString reason, QWidget *parent)
    : PinEntryScreen(controller, parent)
    , m_reason(std::move(reason))
{
    setObjectName(QStringLiteral("pinDialog"));
}

void PinDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    QPushButton *unlock = filledButton(texts.deviceUnlock(), QStringLiteral("confirmButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    connect(unlock, &QPushButton::clicked, this, [this] { submitPin(); });
    QVBoxLayout *column = buildDialogLayout(body(), texts.pinEnter(), {cancel, unlock});
    auto *reason = new QLabel(m_reason, body());
    reason->setObjectName(QStringLiteral("pinReason"));
    reason->setWordWrap(true);
    reason->setAlignment(leadingTextAlignment());
    column->addWidget(reason);
    m_field = new PinField({std::nullopt, std::nullopt, [this] { submitPin(); }, true}, body());
    column->addWidget(m_field);
}

namespace {
QCoro::Task<bool> falseTask()
{
    co_return false;
}
} // namespace

QCoro::Task<bool> openPinDialog(QWidget *context, LocalLockController *controller, QString reason)
{
    const QVariant result = co_await showAppDialog(context, new PinDialog(controller, std::move(reason)));
    const bool confirmed = resultIsTrue(result);
    co_return confirmed;
}

QCoro::Task<bool> verifyParentIdentity(LocalLockController *controller, QString reason, QWidget *context)
{
    QPointer<QWidget> screen(context);
    QPointer<LocalLockController> lock(controller);
    if (!lock)
        co_return false;
    if (!lock->state().hasPin())
        co_return true;
    if (lock->state().useBio) {
        // Awaited as a statement: GCC 12 leaks frames awaited inside a short-circuit test.
        const bool authenticated = co_await lock->authenticateWithSystem(reason);
        if (authenticated)
            co_return true;
    }
    if (!screen || !lock)
        co_return false;
    const bool confirmed = co_await openPinDialog(screen, lock, reason);
    co_return confirmed;
}

PinDialogOpener pinDialogOpener(LocalLockController *controller, QWidget *context)
{
    return [lock = QPointer<LocalLockController>(controller), screen = QPointer<QWidget>(context),
            withContext = context != nullptr](QString reason) -> QCoro::Task<bool> {
        // A context that has gone refuses; without one the root's navigator.
        QWidget *host = withContext ? screen.data() : rootNavigator();
        return host && lock ? openPinDialog(host, lock, std::move(reason)) : falseTask();
    };
}
