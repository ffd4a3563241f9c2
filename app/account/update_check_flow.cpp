#include "app/account/update_check_flow.h"

#include "app/account/app_update_controller.h"
#include "app/account/update_check_dialog.h"
#include "app/account/update_download_dialog.h"
#include "app/service/detached_task.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/service_pages.h"

#include <memory>

QCoro::Task<UpdateCheck> runUpdateCheck(AppUpdateController *updates)
{
    const QPointer<AppUpdateController> controller(updates);
    if (!controller)
        co_return UpdateCheck::failed;
    controller->clearLastCheck();
    const bool read = co_await controller->checkForUpdate();
    if (!read || !controller)
        co_return UpdateCheck::failed;
    co_return controller->availableAppUpdate() ? UpdateCheck::available : UpdateCheck::upToDate;
}

namespace {

QCoro::Task<> publishCheck(AppUpdateController *controller, UpdateCheckProgress *shown)
{
    const QPointer<UpdateCheckProgress> progress(shown);
    const UpdateCheck result = co_await runUpdateCheck(controller);
    if (progress)
        progress->set(result);
}

QCoro::Task<> installWithFeedback(QWidget *context, AppUpdateController *controller)
{
    co_await installUpdateWithFeedback(context, controller);
}

} // namespace

QCoro::Task<> showUpdateCheckDialog(QWidget *shownIn, AppUpdateController *updates)
{
    const QPointer<QWidget> context(shownIn);
    const QPointer<AppUpdateController> controller(updates);
    if (!context || !controller)
        co_return;
    // Lives with the controller until the dialog is gone; the check that
    // outlives the dialog finds it gone and publishes nothing.
    QPointer<UpdateCheckProgress> progress = new UpdateCheckProgress(controller);
    startDetached(publishCheck(controller, progress));
    auto dialog = std::make_shared<QPointer<UpdateCheckDialog>>();
    auto release = [controller]() -> std::optional<QString> {
        if (!controller)
            return std::nullopt;
        const auto entry = controller->availableAppUpdate();
        return entry ? std::optional<QString>(entry->version) : std::nullopt;
    };
    auto install = [dialog, context, controller] {
        if (*dialog)
            (*dialog)->close();
        if (context && controller)
            startDetached(installWithFeedback(context, controller));
    };
    *dialog = new UpdateCheckDialog(progress, release, runningAppVersionLabel(), install);
    co_await showAppDialog(context, *dialog);
    if (progress)
        progress->deleteLater();
}
