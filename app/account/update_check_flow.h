#pragma once

#include "app/service/update_check.h"

#include <qcoro/qcorotask.h>

class AppUpdateController;
class QWidget;

// The explicit check: the six-hour pause is skipped, the manifest read now;
// `failed` when no usable manifest came, else `available` for a newer
// release of this program and `upToDate` otherwise.
QCoro::Task<UpdateCheck> runUpdateCheck(AppUpdateController *controller);

// The check-for-updates dialog over the context: the check starts at once,
// the dialog shows its progress and result, and for a newer release offers
// to install it (the dialog closes, the installation shows its download).
QCoro::Task<> showUpdateCheckDialog(QWidget *context, AppUpdateController *controller);
