#pragma once

#include "app/service/parent_pin_record.h"
#include "app/service/service_client.h"

#include <qcoro/qcorotask.h>

#include <optional>

// The service copy of the parent PIN. Fails with ServiceFailure; a
// malformed PIN record is badReply.
class PinApi {
public:
    explicit PinApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET: the stored record, none when the service holds no PIN.
    QCoro::Task<std::optional<ParentPinRecord>> fetch() const;
    // PUT {"hash", "salt", "at"}.
    QCoro::Task<> put(ParentPinRecord record) const;
    // DELETE.
    QCoro::Task<> remove() const;

private:
    ServiceClient mClient;
};
