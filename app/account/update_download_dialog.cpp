#include "app/account/update_download_dialog.h"

#include "app/account/app_update_controller.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/snack_bar.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

UpdateDownloadDialog::UpdateDownloadDialog(AppUpdateController *controller, QWidget *parent)
    : Screen(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("updateDownloadDialog"));
    if (controller)
        connect(controller, &AppUpdateController::downloadProgress, this, &UpdateDownloadDialog::showProgress);
}

void UpdateDownloadDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    // Closing the dialog stops the download (installUpdateWithFeedback).
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    QVBoxLayout *column = buildDialogLayout(body(), texts.appUpdateDownloading(), {cancel});
    m_bar = new QProgressBar(body());
    m_bar->setObjectName(QStringLiteral("updateProgress"));
    m_bar->setTextVisible(true);
    column->addWidget(m_bar);
    showProgress(m_received, m_total);
}

void UpdateDownloadDialog::showProgress(qint64 received, qint64 total)
{
    m_received = received;
    m_total = total;
    if (!m_bar)
        return;
    if (total <= 0) {
        // The size is not known: a busy bar.
        m_bar->setRange(0, 0);
        return;
    }
    // In kibibytes, so the range fits an int.
    m_bar->setRange(0, int(std::max<qint64>(1, total / 1024)));
    m_bar->setValue(int(std::min(received, total) / 1024));
    if (received >= total)
        m_bar->setValue(m_bar->maximum());
}

QCoro::Task<bool> installUpdateWithFeedback(QWidget *context, AppUpdateController *controller)
{
    QPointer<QWidget> screen(context);
    QPointer<AppUpdateController> updates(controller);
    if (!updates || !screen)
        co_return false;
    bool cancelled = false;
    auto *dialog = new UpdateDownloadDialog(updates);
    QPointer<UpdateDownloadDialog> shown(dialog);
    QObject::connect(dialog, &Screen::finished, updates, [updates, &cancelled](const QVariant &) {
        // Dismissed (Escape or the barrier) or cancelled: stop the download.
        cancelled = true;
        if (updates)
            updates->cancelInstall();
    });
    auto waiting = showAppDialog(screen, dialog);
    const bool installed = co_await updates->installUpdate();
    const bool stopped = cancelled;
    if (shown) {
        QObject::disconnect(shown, &Screen::finished, updates, nullptr);
        shown->close();
    }
    if (!installed && !stopped && screen)
        showSnackBar(screen, currentTexts().appUpdateFailed());
    co_return installed;
}
