// Atmospheric refraction of altitudes.
//
// Source: T. Saemundsson, "Astronomical refraction", Sky and Telescope 72 (1986) 70, for the
// refraction of a true (geometric) altitude; G. G. Bennett, "The calculation of astronomical
// refraction in marine navigation", Journal of Navigation 35 (1982) 255-259, for its inverse
// from an apparent altitude; both scaled by (P / 1010 hPa) x (283 K / (273 K + T)) as given by
// J. Meeus, Astronomical Algorithms, 2nd ed. (1998), chapter 16.
// Validity: altitudes from -1 degree to the zenith, ordinary weather; no refraction is applied
// below -1 degree (the body is then out of sight and the formulas lose their meaning).
// Accuracy: the two formulas agree with each other to 4 arcseconds, and with the refraction
// tables of the Pulkovo Observatory to 0.1 arcminute above 5 degrees (Bennett); at the
// horizon, where the weather's own variations reach minutes of arc, the formulas are
// standard values only (34.5 arcminutes at 1010 hPa and 10 degrees C).
// Units: altitudes in radians, pressure in hPa, temperature in degrees Celsius.
#pragma once

#include <cstdint>

namespace orbitane {

enum RefractionModel : int32_t {
  kRefractionNone = 0,
  kRefractionSaemundsson = 1,  // true altitudes refracted by Saemundsson's formula
};

// Lowest true altitude that is refracted (radians).
constexpr double kLowestRefractedAltitude = -1.0 * 3.14159265358979323846 / 180.0;

// Refraction (radians, apparent minus true) of a true altitude; 0 below -1 degree.
double RefractionOfTrueAltitude(double altitude, double pressureHpa, double temperatureC);
// Refraction (radians) of an apparent altitude (Bennett); 0 below -1 degree.
double RefractionOfApparentAltitude(double altitude, double pressureHpa, double temperatureC);

}  // namespace orbitane
