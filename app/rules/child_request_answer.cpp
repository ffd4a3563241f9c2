/*
 * Answers a child's request for time: an approval first extends the device's policy, then the
 * answer goes to the service and the request leaves the store. The session remembers which
 * requests were already granted, so a repeated approval after a failed answer does not add the
 * time twice.
 */
#include "app/rules/child_request_answer.h"

#include "app/kit/access_rules.h"

#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/device_policy.h"
#include "app/service/api/service_api.h"
#include "app/kit/formatting.h"

#include <QPointer>
#include <QSet>

QCoro::Task<> grantExtraTime(SignedInSession &session, ChildDevice device, int minutes, QDateTime now)
{
    const QString today = formatIsoDate(now.date());
    const DevicePolicy &old = device.policy;
    // Bonus minutes add up within one day only: 15 from today plus 30 makes 45, while 15 from
    // another day are dropped and 30 remain.
    const int earlier = old.bonusDate == today ? old.bonusMin : 0;
    // An unlock still running is extended from its end. At 15:00, 30 minutes on an unlock until
    // 15:20 lead to 15:50; an expired one leads to 15:30.
    const QDateTime base = old.unlockUntil && *old.unlockUntil > now ? *old.unlockUntil : now;
    DevicePolicyChanges changes;
    changes.bonusMin = minutes + earlier;
    changes.bonusDate = [today] { return std::optional<QString>(today); };
    const QDateTime until = base.addSecs(qint64(minutes) * 60);
    changes.unlockUntil = [until] { return std::optional<QDateTime>(until); };
    co_await putDevicePolicy(session, device, copyDevicePolicyWith(old, changes));
}

// Creates the record on first use and hands it to the session, so later calls with that session
// find the same one.
GrantedRequests &grantedRequestsOf(SignedInSession &session)
{
    if (auto *held = session.controller<GrantedRequests>(QStringLiteral("grantedRequests")))
        return *held;
    auto *granted = new GrantedRequests(&session);
    granted->setObjectName(QStringLiteral("grantedRequests"));
    session.adoptController(granted);
    return *granted;
}

QCoro::Task<> grantInternetTime(SignedInSession &session, ChildDevice device, int minutes, QDateTime now)
{
    const auto current = device.policy.internetOkUntil;
    // Extends a running allowance from its end, as grantExtraTime() does for the unlock.
    const QDateTime from = current && *current > now ? *current : now;
    DevicePolicy next = device.policy;
    next.internetOkUntil = from.addSecs(qint64(minutes) * 60).toUTC();
    co_await putDevicePolicy(session, std::move(device), std::move(next));
}

QCoro::Task<> answerChildRequest(SignedInSession &session, ChildRequest request, bool approve, std::optional<int> minutes,
                                 QDateTime now)
{
    QPointer<SignedInSession> alive(&session);
    const int granted = minutes.value_or(request.minutes);
    const ChildDevice *found = session.store().state().device(request.deviceId);
    bool grantedLocally = approve && grantedRequestsOf(session).ids.contains(request.id);
    if (approve && found && !grantedLocally) {
        // Copied because found points into the store's state, which may change during the waits
        // below.
        const ChildDevice device = *found;
        if (request.kind == QLatin1String("internet"))
            co_await grantInternetTime(session, device, granted, now);
        else
            co_await grantExtraTime(session, device, granted, now);
        if (!alive)
            co_return;
        // Noted before the answer is sent: if that call throws, the id stays, and the next
        // approval skips the grant.
        grantedRequestsOf(session).ids.insert(request.id);
        grantedLocally = true;
    }
    if (!alive)
        co_return;
    // Sends 0 minutes when the policy already carries the time. An approval of 30 for a device the
    // store does not hold sends 30.
    const ChildRequestAnswer answer{approve, grantedLocally ? 0 : granted, now.date()};
    co_await session.api().requests.answer(request.id, answer);
    if (!alive)
        co_return;
    grantedRequestsOf(session).ids.remove(request.id);
    session.store().removeRequest(request.id);
}

// With no device, the rule for the family as a whole decides.
bool canEdit(const FamilyStore &store, const ChildDevice *device)
{
    // The app's one rule, asked of the device a row or screen shows.
    return device ? canManageDevice(store, *device) : canEdit(store);
}
