#pragma once

#include <QCoroTask>
#include <QWidget>

// Runs an action the parent started and nobody awaits. When it fails, the
// failure is logged and, while the context is still there, told in a
// snack bar with userText(): the catalogue's words, never the service's or
// the exception's. Actions that tell their own failures catch them first.
void startShown(QWidget *context, QCoro::Task<> task);
