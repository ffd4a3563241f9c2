#pragma once

#include "app/service/device_policy.h"
#include "app/service/pairing_code.h"
#include "app/service/service_client.h"

#include <qcoro/qcorotask.h>

// Link codes for new devices. Fails with ServiceFailure.
class PairingApi {
public:
    explicit PairingApi(ServiceClient client) : mClient(std::move(client)) {}

    // POST {"childName", "policy"}: the code and its expiry (local time);
    // badReply when "code" or "expiresAt" is missing, not a text or not a
    // valid time.
    QCoro::Task<PairingCode> issueCode(QString childName, DevicePolicy policy) const;

private:
    ServiceClient mClient;
};
