#pragma once

#include "app/service/pin_check.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class LocalLockController;
class PinField;

// The message under the PIN field after a check that was not ok: the
// lock-out with the minutes left, or the tries left before the next one.
QString pinErrorText(PinCheck result, const LocalLockController &controller);

// Checks an entered PIN: none when it is right, else the message to show
// (also when the check could not store its count).
QCoro::Task<std::optional<QString>> checkEnteredPin(LocalLockController *lock, QString pin);

// Checks the PIN in the field: true when it is right; otherwise the field
// is emptied and shows why.
QCoro::Task<bool> checkPinInField(LocalLockController *lock, PinField *field);
