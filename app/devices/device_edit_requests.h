#pragma once

#include "app/service/child_device.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class FamilyStore;
class SignedInSession;
class DeviceApi;

// The device menu's service requests. Each writes its result into the
// store and notifies once; failures (ServiceFailure) reach the
// caller with the store as it was.

// POST "/v1/devices/<id>/name" {"name"}; the new name is the reply's
// "device"."name", else the name sent.
QCoro::Task<> renameDevice(SignedInSession &session, ChildDevice device, QString name);

// POST "/v1/devices/<first>/child-name" {"name"} for the child's own
// devices (shared ones left out; nothing is sent when none remains). Each
// device takes the reply's "devices" entry for its id, else the new name.
QCoro::Task<> renameChild(SignedInSession &session, QString oldChildName, QString newName);

// POST "/v1/devices/<id>/move" {"childName"}; the reply's
// "device"."childName", else the name sent.
QCoro::Task<> moveDevice(SignedInSession &session, ChildDevice device, QString childName);

// Optimistic: the device leaves the list, its location and the selection
// at once; a failed DELETE puts all three back (the device at its old
// place, never twice) and rethrows.
QCoro::Task<> deleteDevice(SignedInSession &session, ChildDevice device);

// POST "/v1/devices/<id>/replace": the one-time switch code ("code").
QCoro::Task<QString> requestSwitchCode(const DeviceApi &devices, QString deviceId);

// A device of another family than the member's own (both ids known).
bool isSharedFromOtherFamily(const FamilyStore &store, const ChildDevice &device);

// The other children a device can move to: trimmed child names of the
// member's own family, without the device's own child (any case), sorted.
QStringList moveTargetChildren(const FamilyStore &store, const ChildDevice &device);

