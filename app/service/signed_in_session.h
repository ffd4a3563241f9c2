#pragma once

#include <QObject>

#include <memory>

class FamilyRealtimeChannel;
class FamilyStore;
class FamilySync;
class ServiceClient;
struct ServiceApi;

// Everything of one signed-in user: the service client, the realtime
// channel, the family store and the sync that fills it. The signed-in
// frame makes one per user and owns it; screens get it, or the part they
// need, through their constructors. close() tears it all down in a fixed
// order; a closed session does nothing any more.
class SignedInSession : public QObject {
    Q_OBJECT
public:
    // Owns `client`.
    explicit SignedInSession(std::unique_ptr<ServiceClient> client, QObject *parent = nullptr);
    // Uses `client`, which must outlive the session.
    explicit SignedInSession(ServiceClient &client, QObject *parent = nullptr);
    ~SignedInSession() override;

    ServiceClient &client() const { return *m_client; }
    // The typed service API on the session's client.
    const ServiceApi &api() const { return *m_api; }
    FamilyStore &store() const { return *m_store; }
    FamilyRealtimeChannel &channel() const { return *m_channel; }
    FamilySync &family() const { return *m_sync; }

    // Starts the first family load, which opens the sockets.
    void start();

    // Stops the sync, closes the channel's sockets and timers. Idempotent.
    void close();
    bool isClosed() const { return m_closed; }

private:
    std::unique_ptr<ServiceClient> m_ownedClient;
    ServiceClient *m_client;
    std::unique_ptr<ServiceApi> m_api;
    std::unique_ptr<FamilyStore> m_store;
    std::unique_ptr<FamilyRealtimeChannel> m_channel;
    std::unique_ptr<FamilySync> m_sync;
    bool m_closed = false;
};
