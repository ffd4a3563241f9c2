#pragma once

#include "tests/support/family/family_realtime.h"
#include "tests/support/family/family_routes.h"
#include "tests/support/family/family_state.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>

class QSslServer;
class QSslSocket;
class QTcpSocket;

// A local double of the family service on 127.0.0.1: REST over TLS with a
// small HTTP/1.1 server of its own (so tests control every byte and fault)
// and the realtime WebSocket "/v1/family/ws" on the same port. Routes that
// tests register answer first, then the seeded family state, then 404.
// Every request that reaches it is recorded.
class FamilyServiceDouble : public QObject {
    Q_OBJECT
public:
    // serverTls: the certificate and key it presents (FamilyTlsFixture).
    explicit FamilyServiceDouble(QSslConfiguration serverTls, QObject *parent = nullptr);
    ~FamilyServiceDouble() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return mPort; }
    QString baseUrl() const; // "https://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const;

    // Stops listening (new connections are refused by the system) and
    // closes open connections; acceptConnections() listens again on the
    // same port.
    void refuseConnections();
    bool acceptConnections();

    FamilyRoutes &routes() { return mRoutes; }
    ServiceFamilyState &state() { return mState; }
    FamilyRealtimeDouble &realtime() { return *mRealtime; }

    // WebSocket upgrades to another path on the same port (the group-call
    // socket): the TLS socket, its unread bytes starting with the upgrade
    // request, goes to `take`.
    void takeUpgrades(const QString &path, std::function<void(QTcpSocket *)> take);

    void route(const QByteArray &method, const QString &path, FamilyReply reply);
    void route(const QByteArray &method, const QString &path, FamilyHandler handler);

    QList<FamilyRequest> requests() const { return mRequests; }
    FamilyRequest lastRequest() const { return mRequests.value(mRequests.size() - 1); }
    void clearRequests() { mRequests.clear(); }
    int openConnectionCount() const { return int(mConnections.size()); }

Q_SIGNALS:
    void requestReceived(const FamilyRequest &request);

private:
    friend class FamilyHttpConnection;

    void onNewConnection();
    FamilyReply answer(const FamilyRequest &request);
    void record(const FamilyRequest &request);

    QSslServer *mServer;
    FamilyRealtimeDouble *mRealtime;
    FamilyRoutes mRoutes;
    ServiceFamilyState mState;
    QList<FamilyRequest> mRequests;
    QHash<QString, std::function<void(QTcpSocket *)>> mUpgrades;
    QList<QObject *> mConnections;
    quint16 mPort = 0;
};
