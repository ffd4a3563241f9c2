#pragma once

#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class SignedInSession;
struct ChildDevice;

// Saves one editor's part of a device's policy: `change` is applied to the
// policy as the app state holds it at the moment of saving (the given
// device's when the state no longer has it), so that what changed
// elsewhere while the editor was open (a quick block lifted, another
// parent's change) stays as it is.
QCoro::Task<> savePolicyPart(SignedInSession &session, ChildDevice given,
                             std::function<DevicePolicy(const DevicePolicy &current)> change);

// The same, telling the parent how it went (the saved text or the failure)
// on `context` while it is shown; yields whether it was saved.
QCoro::Task<bool> savePolicyPartWithFeedback(QPointer<QWidget> context, SignedInSession &session, ChildDevice given,
                                             std::function<DevicePolicy(const DevicePolicy &current)> change);
