#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class LocalLockController;

// Opens the PIN dialog with the reason on the current screen and yields its
// result: false when it was closed without one, or when no screen is there
// to show it.
using PinDialogOpener = std::function<QCoro::Task<bool>(QString reason)>;

// The check before a sensitive action: true at once when no PIN is stored
// or confirmSensitive is off; else the system authentication when useBio is
// on, and when that fails or is off, the PIN dialog.
QCoro::Task<bool> confirmWithLocalLock(LocalLockController &controller, QString reason, PinDialogOpener openPinDialog);
