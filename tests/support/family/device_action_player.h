#pragma once

#include "tests/support/family/family_service_double.h"

#include <QObject>

// The device's quick actions on the family-service double, for every
// device of the served family: POST "/v1/devices/<id>/ring", "/update" and
// "/locate" answer whether the device is online ("online") and, for the
// last two, when the service took the request ("requestedAt"); a located
// device reports a fresh position as a "location" event after the locate
// delay. "/uninstall-code" hands out a removal code valid for an hour
// ("code", "validUntil"); "/peek" is acknowledged.
class DeviceActionPlayer : public QObject {
    Q_OBJECT
public:
    explicit DeviceActionPlayer(FamilyServiceDouble &service, QObject *parent = nullptr);

    void setLocateDelayMs(int ms) { mLocateMs = ms; }

private:
    using Action = std::function<FamilyReply(const QString &deviceId, bool online)>;
    void route(const char *action, Action answer);
    void reportPosition(const QString &deviceId);

    FamilyServiceDouble &mService;
    int mLocateMs = 1500;
};
