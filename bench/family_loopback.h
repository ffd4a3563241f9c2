#pragma once

// The family-service double over TLS on 127.0.0.1 and a signed-in session
// whose own-family socket is connected to it, for the benchmarks of pushed
// frames; every change of the session's store is counted in `notified`.

#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"
#include "app/service/service_client.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebSocket>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

struct FamilyLoopback {
    FamilyTlsFixture tls;
    std::unique_ptr<FamilyServiceDouble> service;
    std::unique_ptr<ServiceClient> client;
    std::unique_ptr<SignedInSession> session;
    qint64 notified = 0;
    bool ok = false;

    FamilyLoopback()
    {
        if (!tls.isValid())
            return;
        service = std::make_unique<FamilyServiceDouble>(tls.serverConfiguration());
        if (!service->listen())
            return;
        qputenv("TLM_SERVICE_URL", service->baseUrl().toUtf8());
        qputenv("TLM_SERVICE_CA", tls.caPemPath().toUtf8());
        client = std::make_unique<ServiceClient>([]() -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("bench");
        });
        session = std::make_unique<SignedInSession>(*client);
        QObject::connect(&session->store(), &FamilyStore::changed, &session->store(), [this] { ++notified; });
        QCoro::waitFor(session->family().loadFamily());
        ok = waitUntil([&] {
            return session->channel().ownSocket() && session->channel().ownSocket()->state() == QAbstractSocket::ConnectedState
                && service->realtime().connectedCount(std::nullopt) == 1;
        });
    }

    template <typename F>
    static bool waitUntil(F done, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // Parks the session's socket and opens `bare`, a plain WebSocket of the
    // same client trust that counts what it receives in `received`: the
    // cost of the double, TLS and Qt's WebSocket framing without the
    // channel. False when it does not connect.
    bool openBare(QWebSocket &bare, qint64 &received)
    {
        session->close();
        waitUntil([&] { return service->realtime().connectedCount(std::nullopt) == 0; });
        client->transport()->configureSocket(bare);
        QObject::connect(&bare, &QWebSocket::textMessageReceived, &bare, [&received](const QString &) { ++received; });
        QUrl url(service->baseUrl() + QStringLiteral("/v1/family/ws?token=bench&caps=installedSig"));
        url.setScheme(QStringLiteral("wss"));
        bare.open(url);
        return waitUntil([&] { return service->realtime().connectedCount(std::nullopt) == 1; });
    }
};

// A benchmark program's one loopback of kind L (a FamilyLoopback), made on
// first use; reset() releases it before the application object goes.
template <typename L>
class SharedLoopback {
public:
    // The loopback, or none with the run skipped when the double is not up.
    L *ready(benchmark::State &state)
    {
        if (!m_held)
            m_held = std::make_unique<L>();
        if (m_held->ok)
            return m_held.get();
        state.SkipWithError("the family-service double did not come up");
        return nullptr;
    }
    // The same, with its session parked and `bare` connected in its place
    // (FamilyLoopback::openBare); none with the run skipped otherwise.
    L *withBare(benchmark::State &state, QWebSocket &bare, qint64 &received)
    {
        L *lb = ready(state);
        if (lb && !lb->openBare(bare, received)) {
            state.SkipWithError("bare socket did not connect");
            return nullptr;
        }
        return lb;
    }
    void reset() { m_held.reset(); }

private:
    std::unique_ptr<L> m_held;
};
