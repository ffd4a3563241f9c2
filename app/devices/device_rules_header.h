#pragma once

#include "app/kit/component.h"

class FamilyStore;
class SignedInSession;

// The top of a device's rule screen: the child's avatar and name, the
// device line with the child program's version, and the sync line (online,
// or when the device last reported). Follows the store's copy of the
// device. Names: "deviceRulesHeader", "deviceHeader.*", "deviceHeader.sync".
class DeviceRulesHeader : public Component {
    Q_OBJECT
public:
    DeviceRulesHeader(FamilyStore &state, QString deviceId, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    FamilyStore &m_state;
    QString m_deviceId;
};

// Registers the header and the install-block card for the rule screens.
void registerDeviceRuleCards();
