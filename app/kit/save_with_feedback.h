#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

// Runs a save and tells the parent how it went: the saved text, or the
// service's own words of a refusal (else the could-not-save message with
// the error), as a 4-second snack bar on the
// context while it is still shown. Yields whether the save succeeded.
QCoro::Task<bool> saveWithFeedback(QPointer<QWidget> context, QCoro::Task<> task);
