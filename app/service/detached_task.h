#pragma once

#include <QCoroTask>

// Lets a started task run on without anybody waiting for it (the
// "start ... without waiting" steps of the family operations and the
// realtime channel). A failure is logged, never rethrown. The task itself
// must guard every object it touches after a suspension.
void startDetached(QCoro::Task<> task);
