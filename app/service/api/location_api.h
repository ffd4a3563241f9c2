#pragma once

#include "app/service/location_fix.h"
#include "app/service/service_client.h"

#include <QDateTime>
#include <QList>

#include <qcoro/qcorotask.h>

// The service's answer to a locate request.
struct LocateReply {
    bool online = false;   // "online" is exactly true
    QDateTime requestedAt; // local time; the present moment when missing or unreadable
    bool operator==(const LocateReply &) const = default;
};

// Locate requests and location history of a child's device. Every method
// fails with ServiceFailure; a reply of the wrong shape is badReply.
class LocationApi {
public:
    explicit LocationApi(ServiceClient client) : mClient(std::move(client)) {}

    // POST locate without a body; the fix itself arrives as a "location" event.
    QCoro::Task<LocateReply> locate(QString deviceId) const;
    // GET locations from..to (sent as UTC texts with "Z"): the fixes,
    // compacted into stays, oldest first.
    QCoro::Task<QList<LocationFix>> history(QString deviceId, QDateTime from, QDateTime to) const;

private:
    ServiceClient mClient;
};
