#pragma once

#include "app/service/service_client.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

// A parent's answer to a child's request.
struct ChildRequestAnswer {
    bool approve = false;
    int minutes = 0; // granted at the service (0 when granted through the policy)
    QDate day;       // the parent's date
};

// The children's requests for more time or internet. Fails with ServiceFailure.
class ChildRequestApi {
public:
    explicit ChildRequestApi(ServiceClient client) : mClient(std::move(client)) {}

    // POST requests/<id> {"approve", "minutes", "day"}; the reply is not read.
    QCoro::Task<> answer(QString requestId, ChildRequestAnswer answer) const;

private:
    ServiceClient mClient;
};
