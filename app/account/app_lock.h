#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

// The application's local lock for the signed-in parent: laid over the root
// window for each signed-in frame and removed with it, asked before
// account deletion, and the "security" and "update" entries of the home
// menu.
void installAppLock();

// The app's local lock asked over `context` before a sensitive action;
// true when it lets the action go ahead.
QCoro::Task<bool> confirmWithAppLock(QWidget *context, QString reason);
