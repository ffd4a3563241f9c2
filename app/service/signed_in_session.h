#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class FamilyRealtimeChannel;
class FamilyStore;
class FamilySync;
class OpenScreenRegistry;
class ServiceClient;
struct ServiceApi;

// Everything of one signed-in user: the service client, the realtime
// channel, the family store and the sync that fills it, the per-user
// controllers (device actions, groups, pending requests, later chats) and
// the registry of open call and live-session screens. The signed-in frame
// makes one per user and owns it; screens get it, or the part they need,
// through their constructors. Nothing of a user lives outside it.
//
// close() tears it all down once, in this order: open call and live
// screens (each runs its own teardown), per-user controllers (newest
// first), the sync (no load writes any more), the channel (sockets, timers,
// retries), requests still waiting for a reply, then the store's
// listeners. A closed session does nothing any more; a later sign-in makes
// a new one.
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
    OpenScreenRegistry &openScreens() const { return *m_openScreens; }

    // A per-user controller by its object name, or null. Controllers are
    // children of the session, made on first use by their own accessor
    // (deviceActionsOf, familyGroupsOf, ...), which adopts them here.
    template <typename T>
    T *controller(const QString &name) const
    {
        return findChild<T *>(name, Qt::FindDirectChildrenOnly);
    }
    // Takes `controller` (named) as the session's; `dispose` stops its work
    // at close(). The controller is deleted with the session.
    void adoptController(QObject *controller, std::function<void()> dispose = {});
    // The adopted controllers still alive, for the tests.
    QList<QObject *> controllers() const;

    // Starts the first family load, which opens the sockets.
    void start();

    // Tears everything down in the order above. Idempotent.
    void close();
    bool isClosed() const { return m_closed; }

Q_SIGNALS:
    // Once, at the start of close().
    void closing();

private:
    struct Controller {
        QPointer<QObject> object;
        std::function<void()> dispose;
    };

    std::unique_ptr<ServiceClient> m_ownedClient;
    ServiceClient *m_client;
    std::unique_ptr<ServiceApi> m_api;
    std::unique_ptr<FamilyStore> m_store;
    std::unique_ptr<FamilyRealtimeChannel> m_channel;
    std::unique_ptr<FamilySync> m_sync;
    OpenScreenRegistry *m_openScreens;
    QList<Controller> m_controllers;
    bool m_closed = false;
};
