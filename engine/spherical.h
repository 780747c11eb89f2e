// Spherical form of a rectangular vector: longitude-like angle, latitude-like angle, length.
#pragma once

#include "engine/vector3.h"

namespace orbitane {

struct SphericalCoordinates {
  double longitude = 0;  // radians, [0, 2pi)
  double latitude = 0;   // radians, [-pi/2, pi/2]
  double distance = 0;   // same unit as the vector
};

// The zero vector gives (0, 0, 0).
SphericalCoordinates ToSpherical(const Vector3& v);

// The inverse of ToSpherical.
Vector3 FromSpherical(double longitude, double latitude, double distance);

}  // namespace orbitane
