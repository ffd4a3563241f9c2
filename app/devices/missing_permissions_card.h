#pragma once

class FamilyStore;
class SignedInSession;
class DeviceActionRunner;
class QFrame;
class QWidget;
struct ChildDevice;

// The permissions the child program lacks, each with a button that asks
// the device to request it from the child ("perm.<name>.ask").
QFrame *missingPermissionsCard(SignedInSession &session, const ChildDevice &device, DeviceActionRunner &runner,
                               QWidget *parent);
