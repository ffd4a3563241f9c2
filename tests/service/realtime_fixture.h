#pragma once

#include "app/service/app_state_store.h"
#include "app/service/service_client.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

// The family-service double on 127.0.0.1 over TLS with its own test CA,
// the client pinned to that CA, and stores whose channel timers run at
// `scale` of their real length (0.01: the 25 s keep-alive ticks every
// 250 ms, the first retry waits 100 ms).
class RealtimeFixture {
public:
    RealtimeFixture();

    bool isValid() const { return tls.isValid() && listening; }

    // A store with one observer (counted in `notifications`) and a clock
    // that tests can move forward with `clockOffsetMs`.
    std::unique_ptr<AppStateStore> makeStore(double scale = 0.01);
    // loadFamily, then waits for the invitations load it starts and for the
    // own socket to be connected at the double.
    bool connectStore(AppStateStore &store);

    // Pushes `frame` on the own family's socket (or the shared family's), then
    // a marker frame, and waits until the marker went through the dispatch:
    // everything pushed before it has been handled.
    bool pushAndSettle(AppStateStore &store, const QString &frame, const std::optional<QString> &family = {});

    int familyLoads() const;

    FamilyTlsFixture tls;
    std::unique_ptr<FamilyServiceDouble> service;
    std::unique_ptr<ServiceClient> client;
    int notifications = 0;
    qint64 clockOffsetMs = 0;

private:
    bool listening = false;
};
