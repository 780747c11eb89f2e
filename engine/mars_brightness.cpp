/*
 * Computes Mars' magnitude corrections for rotation and season by interpolating two periodic
 * 36-entry tables, and derives the angles that index them. MarsSubLongitude gives the west
 * longitude under a viewer from the IAU pole and rotation model. Two such longitudes combine in
 * MarsEffectiveCentralMeridian to index kRotation. MarsSolarLongitude gives the Ls that indexes
 * kSeason.
 */
#include "engine/mars_brightness.h"

#include <cmath>
#include <numbers>

namespace orbitane {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// Values at 0, 10, ..., 350 degrees.
constexpr double kRotation[36] = {
    0.036,  0.045,  0.038,  0.023,  0.015,  0.011,  0.000,  -0.012, -0.018, -0.036, -0.044, -0.059,
    -0.060, -0.055, -0.043, -0.041, -0.041, -0.036, -0.036, -0.018, -0.038, -0.011, 0.002,  0.004,
    0.018,  0.019,  0.035,  0.050,  0.035,  0.027,  0.037,  0.048,  0.025,  0.022,  0.024,  0.034};
constexpr double kSeason[36] = {
    -0.029, -0.017, -0.014, -0.006, -0.018, -0.020, -0.014, -0.030, -0.008, -0.040, -0.024, -0.037,
    -0.036, -0.032, 0.010,  0.010,  -0.001, 0.044,  0.025,  -0.004, -0.016, -0.008, 0.029,  -0.054,
    -0.033, 0.055,  0.017,  0.052,  0.006,  0.087,  0.006,  0.064,  0.030,  0.019,  -0.030, -0.017};

// fmod keeps the sign of its argument, so negative results are shifted up. The final test maps a
// sum that rounds to exactly 360, such as -1e-17 + 360, back to 0.
double Normalised(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  return a >= 360.0 ? 0.0 : a;
}

// Stirling's central-difference formula on the five values around the tabulated angle
// below, the table being periodic.
double Interpolated(const double (&table)[36], double degrees) {
  // Entry k sits at 10k degrees, and p in [0, 1) is the fraction past it. E.g. 123 degrees gives k
  // = 12 and p = 0.3.
  const double x = Normalised(degrees) / 10.0;
  const int k = static_cast<int>(std::floor(x));
  const double p = x - k;
  // The index wraps both ways, so angles near 0 or 350 degrees take neighbours from the other end
  // of the table.
  auto f = [&](int i) { return table[((k + i) % 36 + 36) % 36]; };
  const double d1[4] = {f(-1) - f(-2), f(0) - f(-1), f(1) - f(0), f(2) - f(1)};
  const double d2[3] = {d1[1] - d1[0], d1[2] - d1[1], d1[3] - d1[2]};
  const double d3[2] = {d2[1] - d2[0], d2[2] - d2[1]};
  const double d4 = d3[1] - d3[0];
  // a1 to a4 are the power coefficients in p of the Stirling polynomial built from the central
  // differences around f(0). At p = 0 the result is exactly the tabulated value.
  const double a4 = d4 / 24.0;
  const double a3 = (d3[0] + d3[1]) / 12.0;
  const double a2 = d2[1] / 2.0 - a4;
  const double a1 = (d1[1] + d1[2]) / 2.0 - a3;
  return f(0) + p * (a1 + p * (a2 + p * (a3 + p * a4)));
}

}  // namespace

double MarsRotationCorrection(double centralMeridian) { return Interpolated(kRotation, centralMeridian); }

double MarsSeasonCorrection(double solarLongitude) { return Interpolated(kSeason, solarLongitude); }

double MarsEffectiveCentralMeridian(double subEarthLongitude, double subSolarLongitude) {
  const double a = Normalised(subEarthLongitude), b = Normalised(subSolarLongitude);
  double mean = (a + b) / 2;
  // When the longitudes are more than 180 degrees apart, the plain mean lies on the longer arc,
  // and adding 180 moves it to the shorter one. E.g. 350 and 10 give 180, then 0.
  if (std::fabs(a - b) > 180) mean += 180;
  return Normalised(mean);
}

double MarsSubLongitude(const Vector3& towardsMarsJ2000, double daysAtMars) {
  // T is in Julian centuries for the slow pole drift. The rotation angle w uses days directly.
  const double T = daysAtMars / 36525.0;
  const double ra = (317.68143 - 0.1061 * T) * kDegree, dec = (52.88650 - 0.0609 * T) * kDegree;
  const double w = 176.630 + 350.89198226 * daysAtMars;
  // Axes of Mars: z its pole, x the ascending node of its equator on the Earth's.
  const Vector3 z{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  const Vector3 x{-std::sin(ra), std::cos(ra), 0};
  // y is z cross x, which completes a right-handed frame in Mars' equator.
  const Vector3 y{z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
  const Vector3 u = -towardsMarsJ2000;  // from Mars towards the viewer
  // Angle of the viewer direction in Mars' equatorial plane, measured from the node x towards y,
  // in degrees.
  const double along = std::atan2(Dot(u, y), Dot(u, x)) / kDegree;
  // West longitudes grow the way the prime meridian turns away from the viewer.
  return Normalised(std::fmod(w, 360.0) - along);
}

double MarsSolarLongitude(const Vector3& fromSunJ2000) {
  constexpr double kObliquityJ2000 = 84381.406 / 3600.0 * kDegree;
  // Rotates the direction into ecliptic axes of J2000, so atan2 of y and x gives Mars'
  // heliocentric ecliptic longitude.
  const Vector3 e = EquatorialToEcliptic(fromSunJ2000, kObliquityJ2000);
  return Normalised(std::atan2(e.y, e.x) / kDegree - 85.0);
}

}  // namespace orbitane
