#pragma once

#include "app/service/child_device.h"
#include "app/service/service_client.h"
#include "app/service/usage_day.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// Usage reports of a child's device.
class UsageApi {
public:
    explicit UsageApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET usage from..to (day keys, both included): one UsageDay per reply
    // element, in the reply's order. An iPhone/iPad day whose apps cannot
    // be real becomes an empty day. Fails with ServiceFailure; one element
    // of the wrong form fails the whole call (badReply).
    QCoro::Task<QList<UsageDay>> fetchDeviceUsage(ChildDevice device, QString from, QString to) const;
    // GET days: the days with screenshots and with usage. Never fails: any
    // failure yields two empty sets.
    QCoro::Task<ActivityDays> fetchDeviceActivityDays(ChildDevice device) const;

private:
    ServiceClient mClient;
};

// The reply of the usage request read as fetchDeviceUsage does; throws
// ServiceFailure badReply.
QList<UsageDay> readUsageReply(const QJsonValue &reply, DevicePlatform platform);
