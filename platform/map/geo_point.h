#pragma once

// A position on the earth: latitude and longitude in degrees (WGS-84).
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPoint &) const = default;
};
