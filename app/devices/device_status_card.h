#pragma once

#include "app/kit/component.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class FamilyStore;
class SignedInSession;
class DeviceActionRunner;
struct ChildDevice;

// The large card at the top of the dashboard: presence, lock state and why,
// today's time, battery, warnings, pause, and the lock action.
class DeviceStatusCard : public Component {
    Q_OBJECT
public:
    DeviceStatusCard(SignedInSession &session, const ChildDevice &device, DeviceActionRunner &runner,
                     QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    DeviceActionRunner &m_runner;
};

// The status line of the card.
QString deviceStatusLine(const ChildDevice &device, const QDateTime &now);
// The ring's share of today's allowance left: none when unknown.
std::optional<double> deviceRingValue(const ChildDevice &device, const QDateTime &now);
// Asks whether to shut the computer down; true when confirmed and the
// context is still shown.
QCoro::Task<bool> confirmPowerOff(QPointer<QWidget> context, QString deviceName);
