/*
 * Computes distances and centres on a spherical Earth from points in degrees, converting to
 * radians before any trigonometry and, for the centre, back to degrees at the end.
 */
#include "domain/route_planning/great_circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kEarthRadiusKm = 6371.0088;
constexpr double kRadians = std::numbers::pi / 180.0;
} // namespace

double greatCircleKm(GeoPoint a, GeoPoint b) {
    const double dLat = (b.latitude - a.latitude) * kRadians;
    const double dLon = (b.longitude - a.longitude) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * kRadians) * std::cos(b.latitude * kRadians) * std::sin(dLon / 2) *
                         std::sin(dLon / 2);
    // Rounding can push the root just above 1 for points on opposite sides of the globe, where
    // asin would give NaN.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(h)));
}

std::optional<GeoPoint> sphericalCentre(const std::vector<GeoPoint>& points) {
    double x = 0;
    double y = 0;
    double z = 0;
    // Summing unit vectors avoids the jump in longitude at the date line: 179 and -179 on the
    // equator centre on the 180 meridian, where averaging the degrees would give 0.
    for (const GeoPoint& p : points) {
        const double lat = p.latitude * kRadians;
        const double lon = p.longitude * kRadians;
        x += std::cos(lat) * std::cos(lon);
        y += std::cos(lat) * std::sin(lon);
        z += std::sin(lat);
    }
    const double norm = std::sqrt(x * x + y * y + z * z);
    // Cancelling vectors may leave a tiny rounding residue instead of exactly zero, hence the
    // threshold; it also guards the division below.
    if (points.empty() || norm < 1e-12)
        return std::nullopt;
    return GeoPoint{std::asin(z / norm) / kRadians, std::atan2(y, x) / kRadians};
}
