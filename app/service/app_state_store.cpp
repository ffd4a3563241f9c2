#include "app/service/app_state_store.h"

#include "app/service/family_realtime_channel.h"

#include <QMetaMethod>

#include <algorithm>

AppStateStore::AppStateStore(ServiceClient &serviceClient, QObject *parent)
    : QObject(parent)
    , client(serviceClient)
    , lastOwnMessageAt(QDateTime::currentDateTimeUtc())
{
}

AppStateStore::~AppStateStore()
{
    dispose();
}

void AppStateStore::upsertDeviceInState(const ChildDevice &device)
{
    const auto it = std::find_if(devices.begin(), devices.end(), [&](const ChildDevice &d) { return d.id == device.id; });
    if (it != devices.end())
        *it = device;
    else
        devices.append(device);
    notify();
}

void AppStateStore::notify()
{
    // Only the observers present when the pass starts are called.
    const std::size_t count = m_observers.size();
    ++m_notifyDepth;
    for (std::size_t i = 0; i < count && i < m_observers.size(); ++i) {
        // Copy: the callback may add observers and so move the vector.
        Observer &o = m_observers[i];
        if (o.removed || (o.hasContext && !o.context))
            continue;
        const auto callback = o.callback;
        callback();
    }
    --m_notifyDepth;
    if (m_notifyDepth == 0)
        compactObservers();
    Q_EMIT changed();
}

AppStateStore::ObserverId AppStateStore::addObserver(std::function<void()> callback)
{
    const ObserverId id = m_nextObserverId++;
    m_observers.push_back(Observer{id, std::move(callback), nullptr, false, false});
    return id;
}

AppStateStore::ObserverId AppStateStore::addObserver(QObject *context, std::function<void()> callback)
{
    const ObserverId id = m_nextObserverId++;
    m_observers.push_back(Observer{id, std::move(callback), context, true, false});
    return id;
}

void AppStateStore::removeObserver(ObserverId id)
{
    for (Observer &o : m_observers) {
        if (o.id == id)
            o.removed = true;
    }
    if (m_notifyDepth == 0)
        compactObservers();
}

bool AppStateStore::hasObservers() const
{
    const bool anyObserver = std::any_of(m_observers.begin(), m_observers.end(), [](const Observer &o) {
        return !o.removed && (!o.hasContext || o.context);
    });
    return anyObserver || isSignalConnected(QMetaMethod::fromSignal(&AppStateStore::changed));
}

void AppStateStore::compactObservers()
{
    std::erase_if(m_observers, [](const Observer &o) { return o.removed || (o.hasContext && !o.context); });
}

void AppStateStore::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    resetOwnFamilySocket(*this);
    closeSharedFamilySockets(*this);
    for (Observer &o : m_observers)
        o.removed = true;
    if (m_notifyDepth == 0)
        compactObservers();
    disconnect(this, &AppStateStore::changed, nullptr, nullptr);
}
