#include "app/service/signed_in_session.h"

#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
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
{
    FamilyStore *store = m_store.get();
    m_channel->setInUse([store] { return store->hasObservers(); });
    m_channel->setSharedFamiliesSource([store] { return store->state().sharedFamilyIds(); });
}

SignedInSession::~SignedInSession()
{
    close();
    m_sync.reset();
    m_channel.reset();
    m_store.reset();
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
    m_sync->stop();
    m_channel->close();
    // The screens of a signed-out user hear nothing more.
    QObject::disconnect(m_store.get(), nullptr, nullptr, nullptr);
}
