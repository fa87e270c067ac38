#pragma once

#include <optional>
#include <vector>

// A point on the Earth, in degrees.
struct GeoPoint {
    double latitude = 0;
    double longitude = 0;
};

// Great-circle distance in kilometres (haversine, mean Earth radius).
double greatCircleKm(GeoPoint a, GeoPoint b);

// The centre of points on the sphere: their mean as unit vectors, projected
// back onto the surface. Nothing for no points (or points that cancel out).
std::optional<GeoPoint> sphericalCentre(const std::vector<GeoPoint>& points);
