#pragma once

#include "app/service/service_client.h"
#include "app/service/session_history_entry.h"

#include <QList>

#include <qcoro/qcorotask.h>

// What the service keeps of the live sessions with a device. Fails with
// ServiceFailure; a reply that is not a list of well-formed records is
// badReply as a whole.
class LiveSessionApi {
public:
    explicit LiveSessionApi(ServiceClient client) : mClient(std::move(client)) {}

    // GET remote-sessions: the sessions in the reply's order.
    QCoro::Task<QList<SessionHistoryEntry>> sessionHistory(QString deviceId) const;

private:
    ServiceClient mClient;
};
