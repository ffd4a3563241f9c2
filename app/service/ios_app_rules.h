#pragma once

#include "app/service/child_device.h"

#include <QJsonObject>

#include <qcoro/qcorotask.h>

class SignedInSession;

// The iPhone/iPad app rules of a policy's ios object, as the dashboard's
// switch turns them off and on again.

// One of "allowOnly", "denyInstall", "noPrivate" is true, or some group
// is locked, has a limit or allowed times.
bool iosAppRulesActive(const ChildDevice &device);
// Off: the restrictions kept under "saved" and cleared; on: the saved
// ones restored, or, with nothing saved, every reported group locked.
QJsonObject iosAppRulesToggled(const QJsonObject &ios, const QList<IosGroup> &reported, bool on);
// The device's policy with its ios object replaced, saved.
QCoro::Task<> saveDevicePolicyMap(SignedInSession &session, ChildDevice device, QJsonObject ios);
QCoro::Task<> toggleIosAppRules(SignedInSession &session, ChildDevice device, bool on);
