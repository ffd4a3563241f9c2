#pragma once

#include "app/service/api/location_api.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class FamilyStore;

// How a locate-now request ended.
enum class LocateOutcome {
    found,   // a fresh fix reached the store; nothing to say
    waiting, // the request went out but no fresh fix came within the wait
    failed,  // the request failed or the service was unreachable
};

struct LocateTimings {
    std::chrono::milliseconds wait{90000};
};

// Asks the device for its position and waits, at most timings.wait, for a
// fix in the store stamped later than the service's requestedAt minus
// 60 seconds (a fix already there counts). The store listener lives only
// during the wait and leaves with the store. Never throws.
QCoro::Task<LocateOutcome> locateDeviceNow(LocationApi api, QPointer<FamilyStore> store, QString deviceId,
                                           LocateTimings timings = {});

// Waits for one device's fresh fix in the store; done() fires at most once.
class FreshFixWaiter : public QObject {
    Q_OBJECT
public:
    FreshFixWaiter(FamilyStore &store, QString deviceId, QDateTime threshold, std::chrono::milliseconds wait);

Q_SIGNALS:
    void done(bool found);

private:
    void check();
    void finish(bool found);

    QPointer<FamilyStore> mStore;
    QString mDeviceId;
    QDateTime mThreshold;
    QMetaObject::Connection mObserver;
    bool mFinished = false;
};
