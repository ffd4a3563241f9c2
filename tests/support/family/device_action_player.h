#pragma once

#include "tests/support/family/family_service_double.h"

#include <QObject>

// The device's quick actions on the family-service double, for every
// device of the served family: POST "/v1/devices/<id>/ring" and "/update"
// answer whether the device is online ("online") and, for the update, when
// the service took the request ("requestedAt"); locating is the
// LocationPlayer's. "/uninstall-code" hands out a removal code valid for an hour
// ("code", "validUntil"); "/peek" is acknowledged.
class DeviceActionPlayer : public QObject {
    Q_OBJECT
public:
    explicit DeviceActionPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

private:
    using Action = std::function<FamilyReply(const QString &deviceId, bool online)>;
    void route(const char *action, Action answer);

    FamilyServiceDouble &mService;
};
