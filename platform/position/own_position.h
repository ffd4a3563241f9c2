#pragma once

#include "platform/map/geo_point.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QGeoPositionInfoSource;

// The computer's own position, from the source that TLM_POSITION_SOURCE
// names: "none" (location services off), "nmea:socket://host:port" (NMEA
// sentences from a TCP socket, for tests and the stand-in), anything else
// or unset the system's default source. Qt 6.4 has no permission request:
// an access error counts as permission denied, and nothing is asked.
class OwnPosition : public QObject {
    Q_OBJECT
public:
    // The source is made from `setting` when first needed.
    explicit OwnPosition(QString setting = qEnvironmentVariable("TLM_POSITION_SOURCE"), QObject *parent = nullptr);
    ~OwnPosition() override;

    // The one the application uses.
    static OwnPosition &application();

    // A current position within `limit` (the wait is cut then), else the
    // last known one, else none; none when services are off or denied.
    QCoro::Task<std::optional<GeoPoint>> find(std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    QGeoPositionInfoSource *source();

    QString m_setting;
    QGeoPositionInfoSource *m_source = nullptr;
    bool m_made = false;
    std::optional<GeoPoint> m_last;
};
