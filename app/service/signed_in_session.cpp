#include "app/service/signed_in_session.h"

#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/open_screen_registry.h"
#include "app/service/service_client.h"

SignedInSession::SignedInSession(std::unique_ptr<ServiceClient> client, QObject *parent)
    : SignedInSession(*client, parent)
{
    m_ownedClient = std::move(client);
}

SignedInSession::SignedInSession(ServiceClient &client, QObject *parent)
    : QObject(parent)
    , m_client(&client)
    , m_api(std::make_unique<ServiceApi>(client))
    , m_store(std::make_unique<FamilyStore>())
    , m_channel(std::make_unique<FamilyRealtimeChannel>(client))
    , m_sync(std::make_unique<FamilySync>(client, *m_store, *m_channel))
    , m_openScreens(new OpenScreenRegistry(this))
{
    FamilyStore *store = m_store.get();
    m_channel->setInUse([store] { return store->hasObservers(); });
    m_channel->setSharedFamiliesSource([store] { return store->state().sharedFamilyIds(); });
}

SignedInSession::~SignedInSession()
{
    close();
    // Controllers refer to the store and the channel: they go first.
    for (auto it = m_controllers.crbegin(); it != m_controllers.crend(); ++it)
        delete it->object.data();
    m_controllers.clear();
    m_sync.reset();
    m_channel.reset();
    m_store.reset();
}

void SignedInSession::adoptController(QObject *controller, std::function<void()> dispose)
{
    if (!controller)
        return;
    controller->setParent(this);
    m_controllers.append({controller, std::move(dispose)});
    if (m_closed && m_controllers.last().dispose)
        m_controllers.last().dispose();
}

QList<QObject *> SignedInSession::controllers() const
{
    QList<QObject *> alive;
    for (const Controller &c : m_controllers) {
        if (c.object)
            alive.append(c.object.data());
    }
    return alive;
}

void SignedInSession::start()
{
    if (!m_closed)
        startDetached(m_sync->loadFamily());
}

void SignedInSession::close()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closing();
    m_openScreens->closeAll();
    for (auto it = m_controllers.crbegin(); it != m_controllers.crend(); ++it) {
        if (it->object && it->dispose)
            it->dispose();
    }
    m_sync->stop();
    m_channel->close();
    m_client->transport()->abortAll();
    // The screens of a signed-out user hear nothing more.
    QObject::disconnect(m_store.get(), nullptr, nullptr, nullptr);
}
