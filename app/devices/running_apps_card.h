#pragma once

#include <QString>

#include <functional>

class FamilyStore;
class SignedInSession;
class DeviceActionRunner;
class QFrame;
class QWidget;
struct ChildDevice;

// The apps open on the device with "close" ("app.<id>.close") and "block"
// ("app.<id>.block") buttons; an offline device shows the offline row.
// With `shownId`, the buttons act on the device it gives when clicked (the
// card kept for another device that shows the same).
QFrame *runningAppsCard(SignedInSession &session, const ChildDevice &device, bool online, DeviceActionRunner &runner,
                        QWidget *parent, std::function<QString()> shownId = {});
// Gives a card made by runningAppsCard() another device's apps (or the
// same device's newer ones) in place.
void showRunningApps(QFrame *card, const ChildDevice &device, bool online);
// The runner's keys of closing and blocking an app on a device.
QString closeAppKey(const QString &deviceId, const QString &appId);
QString blockAppKey(const QString &deviceId, const QString &appId);
