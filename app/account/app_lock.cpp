#include "app/account/app_lock.h"

#include "app/account/account_deletion_screen.h"
#include "app/account/app_local_lock.h"
#include "app/account/app_update_controller.h"
#include "app/account/confirm_with_local_lock.h"
#include "app/account/default_identity_client.h"
#include "app/account/local_lock_controller.h"
#include "app/account/local_lock_cover.h"
#include "app/account/lock_destinations.h"
#include "app/account/parent_pin_service.h"
#include "app/account/password_account_email.h"
#include "app/account/periodic_timer.h"
#include "app/account/pin_dialog.h"
#include "app/account/signed_in_frame.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/service/service_client.h"
#include "platform/identity/identity_client.h"

#include <QPointer>

#include <memory>

namespace {

// The root the root navigator sits in (the host's window may hold it).
RootApplication *currentRoot()
{
    for (QWidget *widget = rootNavigator(); widget; widget = widget->parentWidget()) {
        if (auto *root = qobject_cast<RootApplication *>(widget))
            return root;
    }
    return nullptr;
}

// The lock's PIN storage becomes this sign-in's copy on the family service,
// before the lock loads its settings (which reconciles the two); the frame's
// end takes it back unless a newer frame has bound its own meanwhile.
void bindLockToAccount(SignedInFrame &frame)
{
    LocalLockController &lock = appLocalLock();
    auto service = std::make_shared<ParentPinService>(std::make_shared<const ServiceClient>(frame.client()));
    lock.setPinService(service);
    QObject::connect(&frame, &QObject::destroyed, &lock, [controller = &lock, bound = std::weak_ptr(service)] {
        if (controller->pinService() == bound.lock())
            controller->setPinService(nullptr);
    });
}

void lockFrame(SignedInFrame &frame)
{
    bindLockToAccount(frame);
    RootApplication *root = currentRoot();
    if (!root)
        return;
    LocalLockCover::Options options;
    options.accountId = frame.userId();
    options.signOut = [self = QPointer<SignedInFrame>(&frame)] {
        if (self)
            self->signOut();
    };
    LocalLockCover *cover = installLocalLock(root, &appLocalLock(), std::move(options));
    // Signing out (or another parent signing in) ends the frame and its lock.
    QObject::connect(&frame, &QObject::destroyed, cover, &QObject::deleteLater);
}

QCoro::Task<void> sendPasswordReset(QString email)
{
    co_await defaultIdentityClient().sendPasswordResetEmail(email);
}

} // namespace

QCoro::Task<bool> confirmWithAppLock(QWidget *context, QString reason)
{
    LocalLockController &lock = appLocalLock();
    const bool allowed = co_await confirmWithLocalLock(lock, reason, pinDialogOpener(&lock, context));
    co_return allowed;
}

void installAppLock()
{
    SignedInFrame::setStartHook(&lockFrame);
    AccountDeletionScreen::setLockConfirm(
        [](QString reason, QWidget *context) { return confirmWithAppLock(context, std::move(reason)); });
    SecuritySettingsPage::Account account;
    account.passwordAccountEmail = [] {
        return passwordAccountEmail([] { return defaultIdentityClient().currentUser(); });
    };
    account.sendPasswordReset = &sendPasswordReset;
    registerLockDestinations(&appLocalLock(), &appUpdateController(), std::move(account));
}
