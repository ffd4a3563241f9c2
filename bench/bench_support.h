#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

// Small helpers the widget and record benchmarks share.
namespace benchsupport {

// The middle sample; 0 when there is none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Deletes what was replaced and lets layout and paint run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Runs the event loop until `done` holds or `timeoutMs` pass, handling each
// event as it comes, as the app's own loop does. (QTest::qWaitFor sleeps
// 10 ms between turns, which a path of many socket and media turns pays
// many times over.) A 1 ms tick wakes the loop for what other threads set.
template <class Done>
bool waitUntil(Done &&done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer tick;
    tick.start(1);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace benchsupport
