#pragma once

#include "app/service/child_device.h"
#include "app/service/device_policy.h"
#include "app/service/service_client.h"
#include "app/service/smart_tv_record.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// What the service needs to make a device record of a linked TV.
struct TvLinkRequest {
    QString tvId;      // "stId"
    QString childName;
    QString name;      // the TV's label
    QString timeZone;  // "tz"
    DevicePolicy policy;
};

// The Samsung TV account link and its TVs. Fails with ServiceFailure.
class SmartTvApi {
public:
    explicit SmartTvApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET tvs: the "tvs" list (absent: empty); entries that are not objects
    // are skipped, an entry without a text "id" is badReply.
    QCoro::Task<QList<TvRecord>> linkedTvs() const;
    // POST start: the TV maker's sign-in and consent page ("url").
    QCoro::Task<QString> startLink() const;
    // POST tvs: the device record the service made ("device").
    QCoro::Task<ChildDevice> link(TvLinkRequest request) const;

private:
    ServiceClient mClient;
};
