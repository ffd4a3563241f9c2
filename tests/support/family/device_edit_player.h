#pragma once

#include "tests/support/family/family_service_double.h"

#include <QHash>
#include <QPair>
#include <QString>

// The device menu's requests on the family-service double, for every device
// of the served family (also devices added later): rename ("name"), rename
// the child ("child-name"), move ("move"), the switch code ("replace") and
// DELETE, which also pushes "removed" on the realtime channel. Each changes
// the served family as the service would, unless the test made that
// operation refuse; a refused operation leaves the family as it was.
class DeviceEditPlayer {
public:
    explicit DeviceEditPlayer(FamilyServiceDouble &service);

    // Operation keys: "name", "child-name", "move", "replace", "delete".
    void refuse(const QString &operation, int status, const QString &message);
    void clear() { mRefusals.clear(); }
    // The switch codes handed out ("SWAP0001", ...).
    int switchCodesIssued() const { return mSwitchCodes; }

private:
    void routeDevices();
    FamilyReply changeDevice(const QString &id, const QString &field, const QString &value);

    FamilyServiceDouble &mService;
    QHash<QString, QPair<int, QString>> mRefusals;
    int mSwitchCodes = 0;
};
