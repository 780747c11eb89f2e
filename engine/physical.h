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

// Diameter of a body in metres; false for a body without one.
bool BodyDiameter(int32_t bodyKind, int32_t bodyId, float& diameter);

// Visual magnitude from the phase angle (radians), the Sun-body and Earth-body distances
// (astronomical units; Earth radii for the Moon) and Saturn's ring factor. False, and
// magnitude 0, for the Earth and unknown bodies.
bool VisualMagnitude(int32_t bodyKind, int32_t bodyId, double phaseAngle, double sunDistance, double earthDistance,
                     double ringFactor, float& magnitude);

// Sine of the tilt of Saturn's rings towards the Earth (absolute value), from the direction
// of Saturn in the mean equator and equinox of J2000 and the epoch T (Julian centuries).
double SaturnRingFactor(const Vector3& equatorialJ2000, double T);

// Fills the quantities for the engine's request at its epoch. The request itself is left
// as it was, and the engine points to it again on return. False, quantities untouched, when
// a position cannot be computed.
bool ComputePhysical(PositionEngine& engine, PhysicalQuantities& quantities);

}  // namespace orbitane
