#pragma once

#include <QString>

#include <functional>

class DeviceActionRunner;
class QWidget;
class SignedInSession;

// A tap on one of today's most-used apps of a device (given by its shown
// name): a sheet offers to block the app, unless it is blocked already,
// and to set its time limit once the app rules editor is registered.
// Blocking saves through the runner (one block per app at a time, the
// result told in a snack bar); the limit runs `openLimit`.
// Names: "topAppSheet", "topAppSheet.block", "topAppSheet.limit".
void startTopAppAction(QWidget *context, SignedInSession &session, DeviceActionRunner &runner, const QString &deviceId,
                       const QString &shownName, std::function<void()> openLimit);
