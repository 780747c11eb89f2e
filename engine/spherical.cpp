#include "engine/spherical.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbitane {

SphericalCoordinates ToSpherical(const Vector3& v) {
  SphericalCoordinates s;
  s.distance = Length(v);
  if (s.distance == 0) return s;
  s.longitude = std::atan2(v.y, v.x);
  if (s.longitude < 0) s.longitude += 2 * std::numbers::pi;
  // atan2 may give exactly 2pi after the addition for a tiny negative angle.
  if (s.longitude >= 2 * std::numbers::pi) s.longitude = 0;
  s.latitude = std::asin(std::clamp(v.z / s.distance, -1.0, 1.0));
  return s;
}

Vector3 FromSpherical(double longitude, double latitude, double distance) {
  const double c = std::cos(latitude);
  return {distance * c * std::cos(longitude), distance * c * std::sin(longitude),
          distance * std::sin(latitude)};
}

}  // namespace orbitane
