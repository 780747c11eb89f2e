/*
 * Computes what a body looks like from the Earth: its elongation from the Sun, phase angle,
 * illuminated fraction, apparent diameter and visual magnitude. ComputePhysical copies the
 * engine's current request, and Compute derives working requests for the body and the Sun from
 * that copy, pointing the engine at each in turn; the caller's request is put back at the end. The
 * phase angle comes from the Sun-body-Earth triangle of geocentric vectors. The magnitude comes
 * from the older laws or, when the request's models ask for the 2018 set, from laws that also take
 * Saturn's ring tilt, Uranus's sub-latitude, Mars's face and Neptune's year.
 */
#include "engine/physical.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/mars_brightness.h"
#include "engine/observer.h"
#include "engine/spherical.h"

namespace orbitane {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kPi = std::numbers::pi;

// Dwarf planets never match, even with an equal id.
bool IsBody(int32_t kind, int32_t id, int32_t wantedId) { return kind == kBodyKindSolarSystem && id == wantedId; }

// The working request: the body, kind of request, epoch, scale and frame of the original
// one, with the given centre, plane, coordinates and system.
PositionRequest Derived(const PositionRequest& original, int32_t bodyKind, int32_t bodyId, int32_t plane,
                        int32_t coordinateType, int32_t system) {
  // The cache is cleared because the body, plane, coordinates or system may now differ from those
  // the original's results were computed for.
  PositionRequest q = original;
  q.bodyKind = bodyKind;
  q.bodyId = bodyId;
  q.centre = kCentreGeocentric;
  q.plane = plane;
  q.coordinateType = coordinateType;
  q.system = system;
  q.ClearCache();
  return q;
}

// Both helpers leave the engine pointed at q; ComputePhysical points it back afterwards. Any
// status other than Ok becomes false.
bool Spherical(PositionEngine& engine, PositionRequest& q, SphericalCoordinates& s) {
  engine.SetRequest(&q, engine.DataDirectory());
  return engine.ComputeSpherical(s) == EngineStatus::Ok;
}

bool Rectangular(PositionEngine& engine, PositionRequest& q, Vector3& v, double& length) {
  engine.SetRequest(&q, engine.DataDirectory());
  return engine.ComputeRectangular(v, length) == EngineStatus::Ok;
}

// Full angle of a sphere: 2·atan(radius / distance). Example: the Moon, 3474800 m across at 384400
// km, gives 2·atan(1737400 / 384400000) ≈ 0.00904 rad, about 0.52 degrees. An unknown body or a
// distance of zero or less gives 0.
double ApparentDiameter(int32_t kind, int32_t id, double distance) {
  float diameter = 0;
  if (!BodyDiameter(kind, id, diameter) || distance <= 0) return 0;
  return 2 * std::atan(diameter / 2.0 / distance);
}

bool Compute(PositionEngine& engine, const PositionRequest& r0, PhysicalQuantities& out) {
  const int32_t kind = r0.bodyKind, id = r0.bodyId;
  if (IsBody(kind, id, kBodyEarth)) {
    // The Earth gets fixed values and no engine call.
    out = {0, 0, 1, 0, -99.99f};
    return true;
  }
  if (IsBody(kind, id, kBodySun)) {
    // For the Sun only the distance is needed; its magnitude is a constant of the chosen model.
    PositionRequest q = Derived(r0, kBodyKindSolarSystem, kBodySun, kPlaneEquatorial, kCoordDistance, kSystemApparent);
    engine.SetRequest(&q, engine.DataDirectory());
    double d = 0;
    if (engine.ComputeDistance(d) != EngineStatus::Ok) return false;
    out = {0, 0, 1, static_cast<float>(ApparentDiameter(kind, id, d)),
           r0.models.magnitude == kMagnitude2018 ? -26.74f : -26.7f};
    return true;
  }

  PositionRequest q = Derived(r0, kind, id, kPlaneEcliptic, kCoordSpherical, kSystemApparent);
  SphericalCoordinates body, sun;
  if (!Spherical(engine, q, body)) return false;
  q = Derived(r0, kBodyKindSolarSystem, kBodySun, kPlaneEcliptic, kCoordSpherical, kSystemApparent);
  if (!Spherical(engine, q, sun)) return false;

  // Wrapped into [-pi, pi]. Example: Sun at 350 degrees, body at 10 degrees gives 340, then -20,
  // so a body east of the Sun comes out negative.
  double elongation = sun.longitude - body.longitude;
  if (elongation < -kPi) elongation += 2 * kPi;
  if (elongation > kPi) elongation -= 2 * kPi;

  Vector3 b, s;
  double delta = 0, sunDistance = 0;
  // Mean-of-date geocentric vectors: delta is the Earth-body distance, and r, the length of b - s,
  // is the Sun-body distance.
  q = Derived(r0, kind, id, kPlaneEquatorial, kCoordRectangular, kSystemMeanOfDate);
  if (!Rectangular(engine, q, b, delta)) return false;
  q = Derived(r0, kBodyKindSolarSystem, kBodySun, kPlaneEquatorial, kCoordRectangular, kSystemMeanOfDate);
  if (!Rectangular(engine, q, s, sunDistance)) return false;

  const double r = Length(b - s);
  // Law of cosines for the angle at the body. Example: r = 1.5, delta = 1, Sun distance = 1 AU
  // gives (2.25 + 1 - 1) / 3 = 0.75, so the angle is about 41.4 degrees. Rounding past ±1 falls
  // back to 0.
  const double cosI = (r * r + delta * delta - sunDistance * sunDistance) / (2 * r * delta);
  const double phase = std::fabs(cosI) <= 1 ? std::acos(cosI) : 0;

  double rPrime = r / kMetresPerAu, deltaPrime = delta / kMetresPerAu, ring = 0;
  const bool modern = r0.models.magnitude == kMagnitude2018;
  MagnitudeGeometry geometry;
  // Example: epoch 0.25 gives the year 2025.
  geometry.year = 2000.0 + 100.0 * r0.epoch;
  if (IsBody(kind, id, kBodyMoon)) {
    // The older Moon law takes both distances as the Earth-Moon distance in Earth radii, not in
    // AU.
    if (!modern) rPrime = deltaPrime = delta / kEarthEquatorialRadius;
  } else if (IsBody(kind, id, kBodySaturn) ||
             (modern && (IsBody(kind, id, kBodyUranus) || IsBody(kind, id, kBodyMars)))) {
    // Saturn always, and Uranus and Mars only under the 2018 model, need their direction in the
    // J2000 axes, where the poles are given.
    Vector3 direction;
    double length = 0;
    q = Derived(r0, kind, id, kPlaneEquatorial, kCoordRectangular, kSystemAstrometricJ2000);
    if (!Rectangular(engine, q, direction, length)) return false;
    if (IsBody(kind, id, kBodySaturn)) {
      ring = SaturnRingFactor(direction, r0.epoch);
    } else {
      // The planet's pole is given in the axes of J2000: the Sun-planet direction is taken
      // in them too (the equator of date turns away from them by 1.4 degrees a century).
      Vector3 sunJ2000;
      q = Derived(r0, kBodyKindSolarSystem, kBodySun, kPlaneEquatorial, kCoordRectangular, kSystemAstrometricJ2000);
      if (!Rectangular(engine, q, sunJ2000, length)) return false;
      const Vector3 fromSun = direction - sunJ2000;
      if (IsBody(kind, id, kBodyUranus)) {
        geometry.uranusLatitude = UranusSubLatitude(direction, fromSun);
      } else {
        // The epoch in its own scale: the minute or two of a UTC epoch's delta T turns Mars by
        // under half a degree, against the tables' 10-degree step.
        constexpr double kLightMetresPerDay = 299792458.0 * 86400.0;
        // Light time is taken off the epoch in days. At 1 AU it is about 499 s, about 0.0058 days.
        const double daysAtMars = r0.epoch * 36525.0 - delta / kLightMetresPerDay;
        geometry.marsFace = true;
        geometry.marsCentralMeridian = MarsEffectiveCentralMeridian(MarsSubLongitude(direction, daysAtMars),
                                                                    MarsSubLongitude(fromSun, daysAtMars));
        geometry.marsSolarLongitude = MarsSolarLongitude(fromSun);
      }
    }
  }
  // This stays 0 for every body but Saturn.
  geometry.ringTilt = ring;
  float magnitude = 0;
  if (modern) {
    VisualMagnitude2018(kind, id, phase, rPrime, deltaPrime, geometry, magnitude);
  } else {
    VisualMagnitude(kind, id, phase, rPrime, deltaPrime, ring, magnitude);
  }

  out.elongation = static_cast<float>(elongation);
  out.phaseAngle = static_cast<float>(phase);
  // Example: a phase angle of 0 gives 1; 90 degrees gives 0.5.
  out.illuminatedFraction = static_cast<float>((1 + std::cos(phase)) / 2);
  // This uses the apparent distance of the spherical position, not the mean-of-date delta.
  out.apparentDiameter = static_cast<float>(ApparentDiameter(kind, id, body.distance));
  out.magnitude = magnitude;
  return true;
}

}  // namespace

// The pole of Saturn is given in the mean equator of J2000, so the direction of Saturn is
// taken in the same axes.
double SaturnRingFactor(const Vector3& equatorialJ2000, double T) {
  // The pole drifts linearly with T in centuries. The result is the absolute sine of the
  // direction's latitude above the ring plane, and 0 for a zero vector.
  const double poleDeclination = (83.537 - 0.004 * T) * kDegree;
  const double poleRightAscension = (40.589 - 0.036 * T) * kDegree;
  const Vector3 pole = FromSpherical(poleRightAscension, poleDeclination, 1.0);
  const double length = Length(equatorialJ2000);
  if (length == 0) return 0;
  return std::fabs(Dot(pole, equatorialJ2000) / length);
}

// Diameters in metres. Pluto is the only dwarf planet known; for an unknown body diameter is left
// as it was.
bool BodyDiameter(int32_t bodyKind, int32_t bodyId, float& diameter) {
  if (bodyKind == kBodyKindDwarfPlanet) {
    if (bodyId != kBodyPluto) return false;
    diameter = 2390000.0f;
    return true;
  }
  if (bodyKind != kBodyKindSolarSystem) return false;
  switch (bodyId) {
    case kBodySun: diameter = 1392000000.0f; return true;
    case kBodyMercury: diameter = 4879400.0f; return true;
    case kBodyVenus: diameter = 12103600.0f; return true;
    case kBodyEarth: diameter = 12756273.0f; return true;
    case kBodyMoon: diameter = 3474800.0f; return true;
    case kBodyMars: diameter = 6792380.0f; return true;
    case kBodyJupiter: diameter = 142984000.0f; return true;
    case kBodySaturn: diameter = 120536000.0f; return true;
    case kBodyUranus: diameter = 51118000.0f; return true;
    case kBodyNeptune: diameter = 49528000.0f; return true;
    default: return false;
  }
}

bool VisualMagnitude(int32_t bodyKind, int32_t bodyId, double phaseAngle, double sunDistance, double earthDistance,
                     double ringFactor, float& magnitude) {
  // i is in degrees, and l = 5·log10(r·delta) with both in AU. Example: Jupiter at r = 5.2 and
  // delta = 4.2 gives l ≈ 6.70, so m ≈ -2.23.
  const double i = phaseAngle / kDegree;
  const double l = 5 * std::log10(sunDistance * earthDistance);
  const double a = ringFactor;
  double m = 0;
  if (bodyKind == kBodyKindDwarfPlanet && bodyId == kBodyPluto) {
    m = l - 0.14;
  } else if (bodyKind != kBodyKindSolarSystem) {
    magnitude = 0;
    return false;
  } else {
    switch (bodyId) {
      // The Sun ignores the distances.
      case kBodySun: m = -26.7; break;
      case kBodyMercury: m = l + 1.16 + 0.02838 * (i - 50) + 0.0001023 * (i - 50) * (i - 50); break;
      case kBodyVenus: m = l - 4.0 + 0.01322 * i + 0.0000004247 * i * i * i; break;
      case kBodyMoon: m = l - 30.41 + 0.026 * i + 0.000000004 * i * i * i * i; break;
      case kBodyMars: m = l - 1.3 + 0.01486 * i; break;
      case kBodyJupiter: m = l - 8.93; break;
      // Here a is the ring factor, not the phase angle.
      case kBodySaturn: m = l - 8.68 + 0.044 * i - 2.6 * a + 1.25 * a * a; break;
      case kBodyUranus: m = l - 6.85; break;
      case kBodyNeptune: m = l - 7.05; break;
      default: magnitude = 0; return false;
    }
  }
  magnitude = static_cast<float>(m);
  return true;
}

bool VisualMagnitude2018(int32_t bodyKind, int32_t bodyId, double phaseAngle, double sunDistance,
                         double earthDistance, const MagnitudeGeometry& geometry, float& magnitude) {
  const double a = phaseAngle / kDegree;  // degrees
  const double l = 5 * std::log10(sunDistance * earthDistance);
  double m = 0;
  if (bodyKind == kBodyKindDwarfPlanet && bodyId == kBodyPluto) {
    m = l - 1.01;
  } else if (bodyKind != kBodyKindSolarSystem) {
    magnitude = 0;
    return false;
  } else {
    switch (bodyId) {
      case kBodySun: m = -26.74; break;
      case kBodyMercury:
        // A polynomial in a, evaluated in nested form.
        m = l - 0.613 + a * (6.3280e-2 + a * (-1.6336e-3 + a * (3.3644e-5 + a * (-3.4265e-7 + a * (1.6893e-9 + a * -3.0334e-12)))));
        break;
      case kBodyVenus:
        // Two laws that meet at 163.7 degrees of phase.
        m = a < 163.7 ? l - 4.384 + a * (-1.044e-3 + a * (3.687e-4 + a * (-2.814e-6 + a * 8.938e-9)))
                      : l + 236.05828 + a * (-2.81914 + a * 8.39034e-3);
        break;
      case kBodyMoon: m = l + 0.21 + 0.026 * a + 4e-9 * a * a * a * a; break;
      case kBodyMars:
        m = a <= 50 ? l - 1.601 + a * (2.267e-2 - 1.302e-4 * a) : l - 0.367 + a * (-2.573e-2 + 3.445e-4 * a);
        // The face corrections apply only when Compute has filled the Mars geometry.
        if (geometry.marsFace)
          m += MarsRotationCorrection(geometry.marsCentralMeridian) + MarsSeasonCorrection(geometry.marsSolarLongitude);
        break;
      case kBodyJupiter:
        if (a <= 12) {
          m = l - 9.395 + a * (-3.7e-4 + 6.16e-4 * a);
        } else {
          const double x = a / 180.0;
          // Beyond 12 degrees the law is a logarithm of a polynomial in a / 180.
          m = l - 9.428 - 2.5 * std::log10(1 + x * (-1.507 + x * (-0.363 + x * (-0.062 + x * (2.809 - 1.876 * x)))));
        }
        break;
      case kBodySaturn:
        // Globe and rings as seen from the Earth (phase angles up to 6.5 degrees, ring tilt up
        // to 27 degrees); the globe alone beyond.
        if (a <= 6.5) {
          // ringTilt holds the sine from SaturnRingFactor.
          const double sinB = geometry.ringTilt;
          m = l - 8.914 - 1.825 * sinB + 0.026 * a - 0.378 * sinB * std::exp(-2.25 * a);
        } else {
          m = l - 8.94 + a * (2.446e-4 + a * (2.672e-4 + a * (-1.505e-6 + a * 4.767e-9)));
        }
        break;
      case kBodyUranus:
        m = l - 7.110 - 8.4e-4 * geometry.uranusLatitude;
        if (a > 3.1) m += a * (6.587e-3 + 1.045e-4 * a);  // beyond the phase angles seen from the Earth
        break;
      case kBodyNeptune: {
        const double y = geometry.year;
        // -6.89 before 1980 and -7.00 after 2000, linear between. Example: 1990 gives -6.89 -
        // 0.054 = -6.944.
        m = l + (y > 2000 ? -7.00 : y < 1980 ? -6.89 : -6.89 - 0.0054 * (y - 1980));
        if (a > 1.9) m += a * (7.944e-3 + 9.617e-5 * a);
        break;
      }
      default: magnitude = 0; return false;
    }
  }
  magnitude = static_cast<float>(m);
  return true;
}

// The pole's direction gives the planetocentric latitude; dividing its tangent by (1 - f)^2 turns
// it into the planetographic one. The absolute values in degrees for the sub-Earth and sub-Sun
// points are averaged.
double UranusSubLatitude(const Vector3& fromEarthJ2000, const Vector3& fromSunJ2000) {
  const Vector3 pole = FromSpherical(257.311 * kDegree, -15.175 * kDegree, 1.0);
  constexpr double kFlatteningFactor = (1 - 0.02293) * (1 - 0.02293);  // (1 - f)^2
  auto latitude = [&](const Vector3& towardsUranus) {
    const double length = Length(towardsUranus);
    if (length == 0) return 0.0;
    // The observer is seen from Uranus in the opposite direction.
    const double centric = std::asin(std::clamp(-Dot(pole, towardsUranus) / length, -1.0, 1.0));
    return std::fabs(std::atan(std::tan(centric) / kFlatteningFactor)) / kDegree;
  };
  return (latitude(fromEarthJ2000) + latitude(fromSunJ2000)) / 2;
}

bool ComputePhysical(PositionEngine& engine, PhysicalQuantities& quantities) {
  PositionRequest* original = engine.Request();
  // With no request there is nothing to compute, and quantities is untouched.
  if (original == nullptr) return false;
  const std::string directory = engine.DataDirectory();
  // Every computation works on a copy: the caller's request is never touched.
  const PositionRequest r0 = *original;
  PhysicalQuantities result;
  const bool ok = Compute(engine, r0, result);
  // The engine is restored even when Compute fails, and quantities is written only on success.
  engine.SetRequest(original, directory);
  if (ok) quantities = result;
  return ok;
}

}  // namespace orbitane
