#pragma once

#include "app/service/parent_pin_record.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class ServiceClient;

// The service copy of the parent PIN ("/v1/me/pin") through the account's
// ServiceClient (through the PIN API, which copies the client into each
// call, so a call that outlives its time limit is safe).
class ParentPinService {
public:
    explicit ParentPinService(std::shared_ptr<const ServiceClient> client);

    // The stored record, or none when the service holds no PIN. Fails with
    // ServiceFailure (badReply for a malformed reply).
    QCoro::Task<std::optional<ParentPinRecord>> fetchParentPin() const;
    QCoro::Task<void> putParentPin(ParentPinRecord record) const;
    QCoro::Task<void> removeAccountPin() const;

private:
    std::shared_ptr<const ServiceClient> mClient;
};
