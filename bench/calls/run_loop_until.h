#pragma once

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop, as the application does, until `done` holds or
// `timeoutMs` pass; `done` is checked each time the loop has handled what
// was ready and is about to wait. Unlike QTest::qWaitFor, which sleeps
// 10 ms between passes, it adds no delay to a step that crosses the loop
// (a socket frame, a posted GStreamer result), so a path with many such
// steps is not charged for the waiting itself.
template<typename Predicate>
bool runLoopUntil(Predicate done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (done())
            loop.quit();
    });
    timeout.start(timeoutMs);
    loop.exec();
    return done();
}
