#pragma once

#include "app/service/service_client.h"

#include <qcoro/qcorotask.h>

// The signed-in parent's own account at the family service. Fails with
// ServiceFailure.
class AccountApi {
public:
    explicit AccountApi(ServiceClient client) : mClient(std::move(client)) {}

    // DELETE account.
    QCoro::Task<> removeAccount() const;

private:
    ServiceClient mClient;
};
