// Mars' brightness beyond its phase curve: the face it turns to the Earth and the Sun, and
// its season.
//
// A. Mallama, "The magnitude and albedo of Mars", Icarus 192 (2007) 404-416, tables 6 and
// 8, as used by A. Mallama and J. L. Hilton, "Computing apparent planetary magnitudes for
// The Astronomical Almanac", Astronomy and Computing 25 (2018) 10-24: corrections in
// magnitudes tabulated every 10 degrees of the effective central meridian (the mean of the
// sub-Earth and sub-solar longitudes) and of the areocentric longitude of the Sun Ls (here,
// as in the paper, Mars' heliocentric ecliptic longitude minus 85 degrees), read by
// Stirling's five-point interpolation. Each stays within 0.09 magnitude; their scatter
// against observations is about 0.03.
//
// Sub-point longitudes use Mars' pole and prime meridian of the IAU working group's 2009
// report (B. A. Archinal et al., Celestial Mechanics and Dynamical Astronomy 109 (2011)
// 101-135); the 2015 report's periodic terms move them by under a degree, far below the
// tables' step.
#pragma once

#include "engine/vector3.h"

namespace orbitane {

// Corrections (magnitudes) for an effective central meridian and for Ls, in degrees (any
// value; read modulo 360).
double MarsRotationCorrection(double centralMeridian);
double MarsSeasonCorrection(double solarLongitude);

// Mean of two west longitudes (degrees) taken across the shorter arc, in [0, 360).
double MarsEffectiveCentralMeridian(double subEarthLongitude, double subSolarLongitude);

// West longitude (degrees, [0, 360)) of the point of Mars under the direction towards Mars
// (axes of the mean equator and equinox of J2000) from a viewer, at the instant the light
// left Mars, in days from J2000.0 (TDB).
double MarsSubLongitude(const Vector3& towardsMarsJ2000, double daysAtMars);

// Ls as the 2018 paper takes it, from the Sun-Mars direction (J2000 equatorial axes), degrees.
double MarsSolarLongitude(const Vector3& fromSunJ2000);

}  // namespace orbitane
