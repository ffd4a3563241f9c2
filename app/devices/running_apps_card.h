#pragma once

class FamilyStore;
class SignedInSession;
class DeviceActionRunner;
class QFrame;
class QWidget;
struct ChildDevice;

// The apps open on the device with "close" ("app.<id>.close") and "block"
// ("app.<id>.block") buttons; an offline device shows the offline row.
QFrame *runningAppsCard(SignedInSession &session, const ChildDevice &device, bool online, DeviceActionRunner &runner,
                        QWidget *parent);
