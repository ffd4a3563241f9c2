#pragma once

#include "app/kit/screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class AppUpdateController;
class QProgressBar;

// The installer download on screen: how much has arrived, and a cancel
// button that stops it (nothing is then started or kept).
class UpdateDownloadDialog : public Screen
{
    Q_OBJECT
public:
    explicit UpdateDownloadDialog(AppUpdateController *controller, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    void showProgress(qint64 received, qint64 total);

    QPointer<AppUpdateController> m_controller;
    QProgressBar *m_bar = nullptr;
    qint64 m_received = 0;
    qint64 m_total = -1;
};

// Installs this program's newer release with the download on screen; when
// it fails, says so in a snack bar (a cancelled download says nothing). On
// success the process ends. False when nothing was installed.
QCoro::Task<bool> installUpdateWithFeedback(QWidget *context, AppUpdateController *controller);
