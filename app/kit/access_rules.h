#pragma once

#include <QString>

class FamilyStore;
struct ChildDevice;
struct DeviceStatus;

// What the signed-in member may do with a device, and what the child
// program on it supports. Feature names are those of the member scope
// chooser: "lock", "rules", "location", "chat", "call", "remote", "shots",
// "power", "devices".

// A shared device unless read-only; an own device unless the role is view.
bool canManageDevice(const FamilyStore &state, const ChildDevice &device);

// Whether the member may change anything: canManageDevice for the current
// device, or, with no device, a role other than view. Every changing
// action asks it.
bool canEdit(const FamilyStore &state);

// The scope that applies (the sharing family's permissions for a shared
// device, the member's own scope otherwise) admits the feature; no scope
// admits every feature.
bool hasFeatureAccess(const FamilyStore &state, const ChildDevice &device, const QString &feature);

bool canUseDeviceFeature(const FamilyStore &state, const ChildDevice &device, const QString &feature);

// Renaming the child and the device from the home screen: "devices" access
// on an own device.
bool canEditDeviceFromHome(const FamilyStore &state, const ChildDevice &device);

// Shown in place of a feature that the scope does not admit.
QString featureDeniedText();

// The child program's version ends with "-lite".
bool isLiteChildApp(const DeviceStatus &status);

// A lite child program supports what it lists; any other supports all.
bool deviceSupportsFeature(const DeviceStatus &status, const QString &feature);
