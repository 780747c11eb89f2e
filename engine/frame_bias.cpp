/*
 * Applies the frame rotation as a first-order matrix: every angle is tiny, so each sine is
 * replaced by the angle itself and each cosine by one.
 */
#include "engine/frame_bias.h"

#include <cmath>
#include <numbers>

namespace orbitane {

namespace {
constexpr double kDegree = std::numbers::pi / 180.0;
const double kG = 0.0000275 * kDegree;
const double kEpsB = 23.439280305555556 * kDegree;
const double kEpsP = 23.439279444444445 * kDegree;
}  // namespace

Vector3 VsopToFk5(const Vector3& v) {
  // gc and gs split kG between the y and z axes by the obliquity. de is the obliquity difference,
  // about 3.1 milliarcseconds.
  const double gc = kG * std::cos(kEpsB), gs = kG * std::sin(kEpsB), de = kEpsP - kEpsB;
  return {v.x + gc * v.y - gs * v.z,
          -gc * v.x + v.y + de * v.z,
          gs * v.x - de * v.y + v.z};
}

}  // namespace orbitane
