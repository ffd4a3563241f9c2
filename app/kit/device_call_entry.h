#pragma once

#include <QString>

#include <functional>

class SignedInSession;
class QWidget;
struct ChildDevice;

// The status card's "Call" action, which the calls feature registers (the
// device pages know nothing of the call screens). Until it is registered
// the card shows no call button.
struct DeviceCallEntry {
    std::function<QString()> label;
    // Runs the call flow for the device from `context` (the card).
    std::function<void(SignedInSession &session, const ChildDevice &device, QWidget *context)> open;
};

void setDeviceCallEntry(DeviceCallEntry entry);
const DeviceCallEntry &deviceCallEntry();
bool hasDeviceCallEntry();
