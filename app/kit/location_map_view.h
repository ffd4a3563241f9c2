#pragma once

#include "app/service/child_device.h"
#include "app/service/location_fix.h"
#include "platform/map/device_map_marker.h"
#include "platform/map/geo_point.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class FamilyStore;
class MapCamera;
class MapView;
class TileLayerBinding;

// The pin of a device: the letter avatar's letter and colour of its shown
// name, and the badge of its platform.
DeviceMapMarker deviceMapMarker(const ChildDevice &device);
// Computer, phone or TV; none for other platforms.
MarkerBadge devicePlatformBadge(DevicePlatform platform);
// The platform's icon, `size` pixels square; a null image for none.
QImage devicePlatformIcon(DevicePlatform platform, int size, const QColor &color);

// What a location map shows.
struct LocationMapContent {
    struct Located {
        ChildDevice device;
        LocationFix fix;
    };
    QList<Located> newest;          // each device's newest fix
    QList<LocationFix> history;     // oldest first
    std::optional<LocationFix> selected;
    std::optional<GeoPoint> ownPosition;
};

// The map on which the application shows children's devices: tiles from
// the source in use (the family's own template first, with fallback and
// attribution), the history line and dots, accuracy circles under 3000 m,
// the own position labelled "You", and the devices' pins. Interactive on
// the location screen; a still preview in the device's location card.
class LocationMapView : public QWidget {
    Q_OBJECT
public:
    // `camera`, when given, is attached to the map; else the view keeps
    // its own.
    LocationMapView(FamilyStore &store, bool interactive, MapCamera *camera = nullptr, QWidget *parent = nullptr);

    // Replaces what the map shows. The first call also sets the camera
    // before the map is shown: the points fitted with a 48-pixel margin at
    // most at zoom 17, one point at zoom 16, none the default centre.
    void setContent(const LocationMapContent &content);
    MapView *map() const { return m_map; }

    // The points in the order the camera fits them: newest fixes, history,
    // own position.
    static QList<GeoPoint> pointsOf(const LocationMapContent &content);

private:
    void followFamilyTemplate();

    FamilyStore &m_store;
    QPointer<FamilyStore> m_storeGuard;
    MapView *m_map;
    MapCamera *m_camera;
    TileLayerBinding *m_binding;
    bool m_placed = false;
};
