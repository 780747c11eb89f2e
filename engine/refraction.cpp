/*
 * Converts a true or an apparent altitude into its refraction by two fitted formulas in degrees,
 * each scaled by a weather factor equal to 1 at 1010 hPa and 10 degrees C.
 */
#include "engine/refraction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbitane {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kArcminute = kDegree / 60.0;

double Weather(double pressureHpa, double temperatureC) {
  return (pressureHpa / 1010.0) * (283.0 / (273.0 + temperatureC));
}

}  // namespace

double RefractionOfTrueAltitude(double altitude, double pressureHpa, double temperatureC) {
  // The negated test also returns 0 for a NaN altitude.
  if (!(altitude >= kLowestRefractedAltitude)) return 0;
  const double h = altitude / kDegree;
  const double r = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDegree);
  // The formula gives -0.002' at the zenith; refraction is never negative.
  return std::max(0.0, r) * Weather(pressureHpa, temperatureC) * kArcminute;
}

double RefractionOfApparentAltitude(double altitude, double pressureHpa, double temperatureC) {
  if (!(altitude >= kLowestRefractedAltitude)) return 0;
  const double h = altitude / kDegree;
  // At apparent altitude 0: 7.31 / 4.4 = 1.661 degrees, and 1 / tan of that is about 34.5
  // arcminutes.
  const double r = 1.0 / std::tan((h + 7.31 / (h + 4.4)) * kDegree);
  return std::max(0.0, r) * Weather(pressureHpa, temperatureC) * kArcminute;
}

}  // namespace orbitane
