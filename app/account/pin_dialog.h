#pragma once

#include "app/account/confirm_with_local_lock.h"
#include "app/account/pin_entry_screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class LocalLockController;
class PinField;

// The PIN question before a sensitive or weakening change: the reason, the
// PIN field, cancel (false) and unlock. It stays open after a wrong PIN and
// during a lock-out; a correct PIN closes it with true.
class PinDialog : public PinEntryScreen
{
    Q_OBJECT
public:
    PinDialog(LocalLockController *controller, QString reason, QWidget *parent = nullptr);

protected:
    void setupContent() override;
    void pinAccepted() override { close(true); }

private:
    QString m_reason;
};

// Shows the PIN dialog with the reason over the context's window; true only
// for a correct PIN.
QCoro::Task<bool> openPinDialog(QWidget *context, LocalLockController *controller, QString reason);

// The check before a change that weakens the lock: true without a PIN;
// else the system authentication when it is switched on, and otherwise (or
// when it fails) the PIN dialog. False when the context is gone.
QCoro::Task<bool> verifyParentIdentity(LocalLockController *controller, QString reason, QWidget *context);

// The PIN dialog for confirmWithLocalLock over the context's window, or the
// root's when the context is none.
PinDialogOpener pinDialogOpener(LocalLockController *controller, QWidget *context = nullptr);
