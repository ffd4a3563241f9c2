#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class SignedInSession;
struct ChildDevice;

// Actions that features put on a device's status card without the card
// knowing them (the chat with the device, ...). Each registered source
// gives, for a device, the button to show or none; the card shows them in
// the order of their `order` value among its own actions.
struct DeviceCardAction {
    QString name;  // the button's object name
    QString icon;  // a glyph
    QString label; // what the parent reads, with any count in it
    std::function<void(QWidget *context)> run;
};
using DeviceCardActionSource = std::function<std::optional<DeviceCardAction>(SignedInSession &, const ChildDevice &)>;

// Registers (or, with an empty source, removes) the source under `key`.
// `order`: the place among the card's actions (lock 1, extra time 2,
// quick block 3, chat 4, call 5, ...).
void setDeviceCardAction(const QString &key, int order, DeviceCardActionSource source);

struct RegisteredDeviceCardAction {
    int order = 0;
    DeviceCardAction action;
};
// The actions the registered sources give for the device, by order.
QList<RegisteredDeviceCardAction> deviceCardActions(SignedInSession &session, const ChildDevice &device);
