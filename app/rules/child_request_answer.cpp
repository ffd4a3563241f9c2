#include "app/rules/child_request_answer.h"

#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/device_policy.h"
#include "app/service/api/service_api.h"
#include "app/kit/formatting.h"

#include <QPointer>

QCoro::Task<> grantExtraTime(SignedInSession &session, ChildDevice device, int minutes, QDateTime now)
{
    const QString today = formatIsoDate(now.date());
    const DevicePolicy &old = device.policy;
    const int earlier = old.bonusDate == today ? old.bonusMin : 0;
    const QDateTime base = old.unlockUntil && *old.unlockUntil > now ? *old.unlockUntil : now;
    DevicePolicyChanges changes;
    changes.bonusMin = minutes + earlier;
    changes.bonusDate = [today] { return std::optional<QString>(today); };
    const QDateTime until = base.addSecs(qint64(minutes) * 60);
    changes.unlockUntil = [until] { return std::optional<QDateTime>(until); };
    co_await putDevicePolicy(session, device, copyDevicePolicyWith(old, changes));
}

QCoro::Task<> answerChildRequest(SignedInSession &session, ChildRequest request, bool approve, std::optional<int> minutes)
{
    QPointer<SignedInSession> alive(&session);
    const int granted = minutes.value_or(request.minutes);
    const ChildDevice *found = session.store().state().device(request.deviceId);
    bool grantedLocally = false;
    if (approve && found) {
        const ChildDevice device = *found;
        if (request.kind == QLatin1String("internet")) {
            const QDateTime now = QDateTime::currentDateTime();
            const auto current = device.policy.internetOkUntil;
            const QDateTime from = current && *current > now ? *current : now;
            const QDateTime until = from.addSecs(qint64(granted) * 60);
            DevicePolicyChanges changes;
            changes.internetOkUntil = [until] { return std::optional<QDateTime>(until); };
            co_await putDevicePolicy(session, device, copyDevicePolicyWith(device.policy, changes));
        } else {
            co_await grantExtraTime(session, device, granted);
        }
        grantedLocally = true;
    }
    if (!alive)
        co_return;
    const ChildRequestAnswer answer{approve, grantedLocally ? 0 : granted, QDate::currentDate()};
    co_await session.api().requests.answer(request.id, answer);
    if (!alive)
        co_return;
    session.store().removeRequest(request.id);
}

bool canEdit(const FamilyStore &store, const ChildDevice *device)
{
    if (device && device->familyId && store.state().ownFamilyId && *device->familyId != *store.state().ownFamilyId)
        return !device->viewOnly;
    return store.state().role != MemberRole::view;
}
