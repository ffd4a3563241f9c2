#include "app/service/policy_saves.h"

#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/next_emission.h"
#include "app/service/service_failure.h"
#include "app/service/signed_in_session.h"
#include "app/service/task_timeout.h"

#include <QPointer>


#include <chrono>
#include <exception>

namespace {

ServiceFailure closedFailure()
{
    return ServiceFailure(ServiceFailure::Kind::offline, QStringLiteral("PUT policy: the session has closed"));
}

} // namespace

PolicySaves::PolicySaves(SignedInSession &session) : QObject(&session), m_session(session)
{
    setObjectName(QStringLiteral("policySaves"));
}

void PolicySaves::dispose()
{
    m_closed = true;
    Q_EMIT turnPassed();
}

QCoro::Task<> PolicySaves::save(ChildDevice device, DevicePolicy policy)
{
    // Shown before anything is awaited.
    const QString id = device.id;
    const bool forgetLocation = !policy.locationEnabled;
    ChildDeviceChanges changes;
    changes.policy = policy;
    m_session.store().upsertDevice(copyChildDeviceWith(device, changes), forgetLocation);

    QPointer<PolicySaves> self(this);
    if (m_closed)
        throw closedFailure();
    const quint64 ticket = m_queued[id]++;
    while (m_served.value(id) != ticket) {
        co_await nextEmission(this, &PolicySaves::turnPassed);
        if (!self || self->m_closed)
            throw closedFailure();
    }
    std::exception_ptr failure;
    try {
        co_await boundedPut(id, std::move(policy));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->m_served[id] = ticket + 1;
        Q_EMIT self->turnPassed();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> PolicySaves::boundedPut(QString deviceId, DevicePolicy policy)
{
    const QString path = QStringLiteral("PUT /v1/devices/") + deviceId + QStringLiteral("/policy");
    const std::optional<bool> answered = co_await withTimeout(m_session.api().policy.put(std::move(deviceId), std::move(policy)),
                                                              std::chrono::milliseconds(m_timeoutMs));
    if (!answered)
        throw ServiceFailure(ServiceFailure::Kind::timeout, path + QStringLiteral(": no answer in time"));
}

PolicySaves &policySavesOf(SignedInSession &session)
{
    if (auto *held = session.controller<PolicySaves>(QStringLiteral("policySaves")))
        return *held;
    auto *saves = new PolicySaves(session);
    session.adoptController(saves, [saves] { saves->dispose(); });
    return *saves;
}

QCoro::Task<> putDevicePolicy(SignedInSession &session, ChildDevice device, DevicePolicy policy)
{
    return policySavesOf(session).save(std::move(device), std::move(policy));
}

QCoro::Task<> putDevicePolicy(SignedInSession &session, QString deviceId, DevicePolicy policy)
{
    if (const ChildDevice *held = session.store().state().device(deviceId))
        return putDevicePolicy(session, *held, std::move(policy));
    return session.api().policy.put(std::move(deviceId), std::move(policy));
}

QCoro::Task<> updateDevicePolicyField(SignedInSession &session, ChildDevice device, QDateTime now)
{
    DevicePolicy next = device.policy;
    next.pauseEnd = now.toUTC();
    return putDevicePolicy(session, std::move(device), std::move(next));
}

