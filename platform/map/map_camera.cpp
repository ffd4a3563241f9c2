/*
 * Forwards camera moves and zoom queries to an attached map view, held by a QPointer that turns
 * null when the view is deleted. Moves and queries go through shownView(), so one null check
 * covers both a missing and a never shown view.
 */
#include "platform/map/map_camera.h"

#include "platform/map/map_view.h"

MapCamera::MapCamera(QObject *parent)
    : QObject(parent)
{
}

void MapCamera::attach(MapView *view)
{
    m_view = view;
}

MapView *MapCamera::shownView() const
{
    return m_view && m_view->hasBeenShown() ? m_view.data() : nullptr;
}

bool MapCamera::moveTo(const GeoPoint &point, double zoom)
{
    MapView *view = shownView();
    if (!view)
        return false;
    view->setCamera({point, zoom});
    return true;
}

bool MapCamera::fitPoints(const QList<GeoPoint> &points, double margin, double maxZoom)
{
    return fitPoints(points, QMarginsF(margin, margin, margin, margin), maxZoom);
}

bool MapCamera::fitPoints(const QList<GeoPoint> &points, const QMarginsF &margins, double maxZoom)
{
    MapView *view = shownView();
    // Without points there is nothing to fit, and the camera stays where it was.
    if (!view || points.isEmpty())
        return false;
    view->setCamera(mercator::fitPoints(points, view->size(), margins, 0, maxZoom, view->camera()));
    return true;
}

std::optional<double> MapCamera::zoom() const
{
    if (MapView *view = shownView())
        return view->camera().zoom;
    return std::nullopt;
}
