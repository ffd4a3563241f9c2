/*
 * Applies an editor's change to the newest known policy of a device and sends the result,
 * optionally with feedback to the user.
 */
#include "app/rules/policy_part_save.h"

#include "app/kit/save_with_feedback.h"
#include "app/service/policy_saves.h"
#include "app/service/child_device.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

// Parameters are held by value for the length of the coroutine; the session is a reference and
// must outlive it.
QCoro::Task<> savePolicyPart(SignedInSession &session, ChildDevice given,
                             std::function<DevicePolicy(const DevicePolicy &current)> change)
{
    const ChildDevice *current = session.store().state().device(given.id);
    // A copy, so that the device stays valid across the co_await even if the store replaces its
    // state.
    const ChildDevice device = current ? *current : given;
    DevicePolicy next = change(device.policy);
    co_await putDevicePolicy(session, device, std::move(next));
}

QCoro::Task<bool> savePolicyPartWithFeedback(QPointer<QWidget> context, SignedInSession &session, ChildDevice given,
                                             std::function<DevicePolicy(const DevicePolicy &current)> change)
{
    // Each task in a statement of its own: GCC 12 destroys temporaries of a
    // co_await's full expression twice.
    QCoro::Task<> put = savePolicyPart(session, std::move(given), std::move(change));
    // The context may vanish during the save, hence the QPointer.
    QCoro::Task<bool> told = saveWithFeedback(context, std::move(put));
    const bool saved = co_await std::move(told);
    co_return saved;
}
