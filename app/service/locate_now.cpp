#include "app/service/locate_now.h"

#include "app/service/family_store.h"
#include "app/service/service_failure.h"

#include <QTimer>
#include <qcoro/qcorosignal.h>

#include <memory>

FreshFixWaiter::FreshFixWaiter(FamilyStore &store, QString deviceId, QDateTime threshold, std::chrono::milliseconds wait)
    : mStore(&store), mDeviceId(std::move(deviceId)), mThreshold(std::move(threshold))
{
    mObserver = connect(&store, &FamilyStore::changed, this, [this] { check(); });
    connect(&store, &QObject::destroyed, this, [this] { finish(false); });
    QTimer::singleShot(wait, this, [this] { finish(false); });
    check(); // a fix that is already fresh counts
}

void FreshFixWaiter::check()
{
    if (mFinished || !mStore)
        return;
    const auto fix = mStore->state().deviceLocations.constFind(mDeviceId);
    if (fix != mStore->state().deviceLocations.cend() && fix->at > mThreshold)
        finish(true);
}

void FreshFixWaiter::finish(bool found)
{
    if (mFinished)
        return;
    mFinished = true;
    disconnect(mObserver);
    // Queued, so a caller awaiting done() is suspended on it even when the
    // fix was already in the store.
    QMetaObject::invokeMethod(this, [this, found] { Q_EMIT done(found); }, Qt::QueuedConnection);
}

QCoro::Task<LocateOutcome> locateDeviceNow(LocationApi api, QPointer<FamilyStore> store, QString deviceId,
                                           LocateTimings timings)
{
    QDateTime threshold;
    try {
        const LocateReply reply = co_await api.locate(deviceId);
        threshold = reply.requestedAt.addSecs(-60);
    } catch (...) {
        co_return LocateOutcome::failed;
    }
    if (!store)
        co_return LocateOutcome::waiting;
    auto waiter = std::make_unique<FreshFixWaiter>(*store, deviceId, threshold, timings.wait);
    const bool found = co_await qCoro(waiter.get(), &FreshFixWaiter::done);
    co_return found ? LocateOutcome::found : LocateOutcome::waiting;
}
