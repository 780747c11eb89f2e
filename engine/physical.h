// Elongation, phase, illuminated fraction, apparent diameter and visual magnitude of the
// body of the engine's current request.
#pragma once

#include <cstdint>

#include "engine/position_engine.h"

namespace orbitane {

struct PhysicalQuantities {
  float elongation = 0;           // radians, Sun's apparent longitude minus the body's, [-pi, pi]
  float phaseAngle = 0;           // radians, angle Sun-body-Earth
  float illuminatedFraction = 0;  // 0 to 1
  float apparentDiameter = 0;     // radians
  float magnitude = 0;            // visual magnitude
};

constexpr double kMetresPerAu = 149597870691.0;

// Diameter of a body in metres; false for a body without one. The apparent diameter is the
// angle this diameter subtends: the equatorial diameter for the Sun, the planets, the Earth
// and the Moon (IAU Working Group on Cartographic Coordinates and Rotational Elements, 2009:
// Mercury 4879.4 km, Venus 12103.6 km, Earth 12756.273 km, Moon 3474.8 km (its mean diameter,
// the Moon being nearly round), Mars 6792.38 km, Jupiter 142984 km, Saturn 120536 km,
// Uranus 51118 km, Neptune 49528 km, all at the 1-bar level for the giant planets; the Sun
// 1392000 km), and the mean diameter of Pluto (2390 km, before New Horizons; 2377 km since).
bool BodyDiameter(int32_t bodyKind, int32_t bodyId, float& diameter);

// How the visual magnitude is computed.
enum MagnitudeModel : int32_t {
  // The original formulas: the phase laws of G. Muller (1893) as printed by J. Meeus,
  // Astronomical Algorithms (1998), chapter 41, with Pluto at L - 0.14, the Sun at -26.7 and
  // the Moon at L - 30.41 with its distances in Earth radii. Also for 0 and unknown values.
  // Off by up to half a magnitude today (Jupiter, Venus, Pluto).
  kMagnitudeClassic = 1,
  // A. Mallama and J. L. Hilton, "Computing apparent planetary magnitudes for The
  // Astronomical Almanac", Astronomy and Computing 25 (2018) 10-24: phase curves per planet
  // (Mercury 2-170 degrees, Venus in two pieces, Mars in two pieces, Jupiter in two pieces),
  // Saturn's globe and rings from the ring tilt seen from the Earth, Uranus' term in the
  // mean of the sub-Earth and sub-solar latitudes, Neptune's brightening of 1980-2000,
  // Pluto V(1,0) = -1.01, and Mars' corrections for its central meridian and season
  // (engine/mars_brightness.h). The Moon: V(1,0) = +0.21 (C. W. Allen,
  // Astrophysical Quantities, 3rd ed., 1973) with the phase law above, distances in
  // astronomical units; the Sun -26.74. Accuracy: a few hundredths of a magnitude against
  // observations for the planets, 0.1-0.2 for the Moon away from full.
  kMagnitude2018 = 2,
};

// Visual magnitude from the phase angle (radians), the Sun-body and Earth-body distances
// (astronomical units; Earth radii for the Moon) and Saturn's ring factor, by the original
// formulas. False, and magnitude 0, for the Earth and unknown bodies.
bool VisualMagnitude(int32_t bodyKind, int32_t bodyId, double phaseAngle, double sunDistance, double earthDistance,
                     double ringFactor, float& magnitude);

// What the 2018 formulas need besides the phase angle and the distances.
struct MagnitudeGeometry {
  double ringTilt = 0;        // Saturn: sine of the tilt of the rings towards the Earth (absolute)
  double uranusLatitude = 0;  // Uranus: mean of |sub-Earth| and |sub-solar| latitudes, degrees
  double year = 2000;         // decimal year (Neptune's secular term)
  bool marsFace = false;      // Mars: the corrections of the two angles below apply
  double marsCentralMeridian = 0;  // Mars: effective central meridian, degrees
  double marsSolarLongitude = 0;   // Mars: Ls, degrees
};

// Visual magnitude by the 2018 formulas; distances in astronomical units for every body
// (the Moon included). False, and magnitude 0, for the Earth and unknown bodies.
bool VisualMagnitude2018(int32_t bodyKind, int32_t bodyId, double phaseAngle, double sunDistance,
                         double earthDistance, const MagnitudeGeometry& geometry, float& magnitude);

// Mean of the absolute planetographic latitudes of the sub-Earth and sub-solar points of
// Uranus (degrees), from the directions Earth->Uranus and Sun->Uranus in the mean equator
// and equinox of J2000 (pole of the IAU 2015 report: 257.311, -15.175 degrees).
double UranusSubLatitude(const Vector3& fromEarthJ2000, const Vector3& fromSunJ2000);

// Sine of the tilt of Saturn's rings towards the Earth (absolute value), from the direction
// of Saturn in the mean equator and equinox of J2000 and the epoch T (Julian centuries).
double SaturnRingFactor(const Vector3& equatorialJ2000, double T);

// Fills the quantities for the engine's request at its epoch. The request itself is left
// as it was, and the engine points to it again on return. False, quantities untouched, when
// a position cannot be computed.
bool ComputePhysical(PositionEngine& engine, PhysicalQuantities& quantities);

}  // namespace orbitane
