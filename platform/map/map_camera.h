#pragma once

#include "platform/map/geo_point.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointer>

#include <optional>

class MapView;

// The camera controller a screen keeps for its map. Every call fails (false
// or none) while the map has never been shown, and when it is gone.
class MapCamera : public QObject {
    Q_OBJECT
public:
    explicit MapCamera(QObject *parent = nullptr);

    void attach(MapView *view);

    bool moveTo(const GeoPoint &point, double zoom);
    // Every point inside `margin` pixels of each side, at most at `maxZoom`.
    bool fitPoints(const QList<GeoPoint> &points, double margin, double maxZoom);
    // The same with a margin of its own on each side.
    bool fitPoints(const QList<GeoPoint> &points, const QMarginsF &margins, double maxZoom);
    std::optional<double> zoom() const;

private:
    MapView *shownView() const;

    QPointer<MapView> m_view;
};
