#pragma once

#include "tests/support/family/family_service_double.h"
#include "tests/support/family/location_player.h"

#include <QObject>
#include <QTimer>

// The demo family's location history: for every device with a position, a
// school day for each of the last seven days (home, the way to school,
// school, a park in the afternoon, home again), a fix every 15 minutes up
// to the present moment, refreshed every few minutes so today grows.
class LocationDays : public QObject {
    Q_OBJECT
public:
    LocationDays(FamilyServiceDouble &service, LocationPlayer &player, QObject *parent = nullptr);

    // The fixes of the device at home (lat, lon) for the seven days up to `now`.
    static QJsonArray weekOf(double lat, double lon, const QDateTime &now);

private:
    void refresh();

    FamilyServiceDouble &mService;
    LocationPlayer &mPlayer;
    QTimer mTimer;
};
