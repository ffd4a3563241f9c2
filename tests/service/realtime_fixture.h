#pragma once

#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

// The family-service double on 127.0.0.1 over TLS with its own test CA,
// the client pinned to that CA, and sessions whose channel timers run at
// `scale` of their real length (0.01: the 25 s keep-alive ticks every
// 250 ms, the first retry waits 100 ms).
class RealtimeFixture {
public:
    RealtimeFixture();

    bool isValid() const { return tls.isValid() && listening; }
    // The double back to the seeded family, with no extra routes and no
    // recorded requests.
    void resetService()
    {
        service->state() = ServiceFamilyState::seeded();
        service->routes().clear();
        service->clearRequests();
    }

    // A session whose store's changes are counted in `notifications`, with
    // a clock that tests can move forward with `clockOffsetMs`. `scale`
    // speeds up the channel's keep-alive and silence rules for the tests of
    // those rules; a screen test takes 1.0, since on a busy machine the
    // loop can stand still longer than a sped-up silence limit.
    std::unique_ptr<SignedInSession> makeSession(double scale = 0.01);
    // loadFamily, then waits for the invitations load it starts and for the
    // own socket to be connected at the double.
    bool connectSession(SignedInSession &session);

    // Pushes `frame` on the own family's socket (or the shared family's), then
    // a marker frame, and waits until the marker went through the dispatch:
    // everything pushed before it has been handled.
    bool pushAndSettle(SignedInSession &session, const QString &frame, const std::optional<QString> &family = {});
    // Pushes only the marker: everything pushed on that socket before it,
    // by the test or by a player, has been handled.
    bool settle(SignedInSession &session, const std::optional<QString> &family = {});

    int familyLoads() const;

    FamilyTlsFixture tls;
    std::unique_ptr<FamilyServiceDouble> service;
    std::unique_ptr<ServiceClient> client;
    int notifications = 0;
    qint64 clockOffsetMs = 0;

private:
    bool listening = false;
};
