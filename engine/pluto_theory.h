// Pluto from a frequency-analysis representation of its heliocentric position (J. Chapront,
// 1995), valid from Julian date 2341972.5 to 2488092.5 (1700 to 2100). The coefficients are
// built into the program (engine/pluto_tables.h); nothing is loaded.
#pragma once

namespace orbitane {

// First and last Julian dates of the representation.
constexpr double kPlutoTheoryFirstJulianDate = 2341972.5;
constexpr double kPlutoTheoryLastJulianDate = 2488092.5;

// Last evaluated heliocentric position of Pluto.
struct PlutoState {
  double longitude = 0;  // radians, [0, 2pi)
  double latitude = 0;   // radians
  double distance = 0;   // metres
  double x = 0, y = 0, z = 0;  // metres
};

// Position at T (Julian centuries of TDB from J2000.0). With ecliptic true the vector is
// referred to the J2000 ecliptic (the form positions use); with ecliptic false it stays in
// the theory's own axes (mean equator and equinox J2000 of the fitted ephemeris), enough
// when only the distance matters. Always succeeds; the caller keeps T inside the interval.
bool EvaluatePluto(bool ecliptic, double T, PlutoState& state);

}  // namespace orbitane
