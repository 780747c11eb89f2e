// Requests and engines shared by the position tests.
#pragma once

#include <cmath>
#include <numbers>
#include <string>

#include "engine/position_engine.h"

namespace orbitane::testing {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

// The theory files built into <build>/bin/data/.
inline std::string DataDirectory() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

inline double CenturiesFromJulianDate(double jd) { return (jd - 2451545.0) / 36525.0; }

// Geocentric apparent right ascension and declination in TT with the current models.
inline PositionRequest MakeRequest(int32_t kind, int32_t body, double T) {
  PositionRequest r;
  r.bodyKind = kind;
  r.bodyId = body;
  r.requestKind = kRequestKindPosition;
  r.centre = kCentreGeocentric;
  r.frame = kFrameFk5;
  r.plane = kPlaneEquatorial;
  r.coordinateType = kCoordSpherical;
  r.system = kSystemApparent;
  r.timeScale = kScaleTt;
  r.models = {8, 6, 1, 1, 2};
  r.epoch = T;
  return r;
}

// One engine for the whole test program, as in the programs: the theories load once.
inline PositionEngine& SharedEngine() {
  static PositionEngine engine;
  return engine;
}

// Angle between two directions, radians.
inline double Separation(const Vector3& a, const Vector3& b) {
  const Vector3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(Length(c), Dot(a, b));
}

}  // namespace orbitane::testing
