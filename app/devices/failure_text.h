#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

// Runs a device action; a ServiceFailure becomes a 4-second snack bar with
// its userText() in the context (when it is still there). Other failures
// pass on.
QCoro::Task<> runWithServiceErrorSnack(QPointer<QWidget> context, QCoro::Task<> action);
