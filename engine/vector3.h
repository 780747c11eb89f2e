// A plain three-component vector of doubles (metres or unit directions) and the
// axis rotations the engine needs.
#pragma once

#include <cmath>

namespace orbitane {

struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(double k, const Vector3& a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }

// Ecliptic axes to equatorial axes for an obliquity eps (rotation of the axes by -eps about x).
inline Vector3 EclipticToEquatorial(const Vector3& v, double eps) {
  const double c = std::cos(eps), s = std::sin(eps);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

// The inverse: equatorial axes to ecliptic axes.
inline Vector3 EquatorialToEcliptic(const Vector3& v, double eps) {
  const double c = std::cos(eps), s = std::sin(eps);
  return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}

// Turns a vector by the angle a about the z axis (counter-clockwise seen from +z).
inline Vector3 TurnAboutZ(const Vector3& v, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace orbitane
