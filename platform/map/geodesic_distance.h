#pragma once

#include "platform/map/geo_point.h"

// Distance in metres along the WGS-84 ellipsoid (GeographicLib's geodesic,
// which also converges for nearly antipodal points).
double geodesicDistanceMeters(const GeoPoint &from, const GeoPoint &to);
