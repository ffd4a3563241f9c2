/*
 * Solves the inverse geodesic problem between two positions, keeping only the distance.
 */
#include "platform/map/geodesic_distance.h"

#include <GeographicLib/Geodesic.hpp>

double geodesicDistanceMeters(const GeoPoint &from, const GeoPoint &to)
{
    double meters = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude, meters);
    return meters;
}
