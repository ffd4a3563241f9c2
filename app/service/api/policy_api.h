#pragma once

#include "app/service/device_policy.h"
#include "app/service/service_client.h"

#include <qcoro/qcorotask.h>

// A device's rules at the service. Fails with ServiceFailure.
class PolicyApi {
public:
    explicit PolicyApi(ServiceClient client) : mClient(std::move(client)) {}

    // PUT the policy as devicePolicyToJson writes it; the reply is not read.
    QCoro::Task<> put(QString deviceId, DevicePolicy policy) const;

private:
    ServiceClient mClient;
};
