#pragma once

#include "app/kit/screen.h"
#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>

#include <optional>

class FamilyStore;
class SignedInSession;
struct ChildDevice;

// Whether the parent is told when one device is switched on and off. A
// switch shows its new value at once and saves the device's rules with
// both values; a refused save puts both back and shows the service's
// message. Names: "powerNotify.on", "powerNotify.off".
class PowerNotifySheet : public Screen {
    Q_OBJECT
public:
    PowerNotifySheet(SignedInSession &session, const ChildDevice &device, QWidget *parent = nullptr);
    bool powerOn() const { return m_powerOn; }
    bool powerOff() const { return m_powerOff; }

protected:
    void setupContent() override;

private:
    QCoro::Task<> setPowerNotify(std::optional<bool> powerOn, std::optional<bool> powerOff);

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    DevicePolicy m_givenPolicy;
    QString m_title;
    bool m_desktop;
    bool m_powerOn;
    bool m_powerOff;
};
