#pragma once

#include "app/service/locate_now.h"

#include <QCoroTask>

class QWidget;
class SignedInSession;

// Locate now for a screen: asks the device for its position, waits for a
// fresh fix, and shows "waiting" or "failed" in the window that showed
// `context` when it started, even when `context` has closed meanwhile.
QCoro::Task<> requestLocateNow(QWidget *context, SignedInSession &session, QString deviceId, LocateTimings timings = {});
