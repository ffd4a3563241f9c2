#pragma once

#include "app/service/device_command_type.h"
#include "app/service/policy_saves.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class FamilyStore;
class SignedInSession;
class DeviceApi;
struct ChildDevice;
struct DevicePolicy;
struct ProcessEntry;

// One-shot commands to a child device: POST "/v1/devices/<id>/command".
// Each yields when the service has answered; failures reach the caller.
QCoro::Task<> sendDeviceCommand(const DeviceApi &devices, QString deviceId, DeviceCommandType type);
QCoro::Task<> requestDevicePermission(const DeviceApi &devices, QString deviceId, QString permission);
QCoro::Task<> closeRunningApp(const DeviceApi &devices, QString deviceId, QString appId);

// The lock button's policy: lockedNow flipped from the parent lock, the
// timed lock and the temporary unlock cleared.
DevicePolicy lockTogglePolicy(const DevicePolicy &policy, bool lockedByParent);
// The policy with the app blocked and the app rules on; a custom entry is
// added for an app that neither a custom nor a built-in entry has.
DevicePolicy policyWithAppBlocked(const DevicePolicy &policy, const ProcessEntry &app);
QCoro::Task<> addAppToDeviceRules(SignedInSession &session, QString deviceId, ProcessEntry app);
