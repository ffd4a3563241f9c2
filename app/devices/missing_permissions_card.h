#pragma once

#include <QString>

#include <functional>

class FamilyStore;
class SignedInSession;
class DeviceActionRunner;
class QFrame;
class QWidget;
struct ChildDevice;

// The permissions the child program lacks, each with a button that asks
// the device to request it from the child ("perm.<name>.ask"). With
// `shownId`, the buttons ask the device it gives when clicked (the card
// kept for another device that lacks the same).
QFrame *missingPermissionsCard(SignedInSession &session, const ChildDevice &device, DeviceActionRunner &runner,
                               QWidget *parent, std::function<QString()> shownId = {});
// The runner's key of asking a device for a permission.
QString askPermissionKey(const QString &deviceId, const QString &permission);
