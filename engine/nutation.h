// Nutation in longitude and in obliquity for the nutation model of the request, at T
// (Julian centuries of TDB from J2000.0), in radians.
//
// Model (second selector of the ModelSet):
//   1  five-term low-precision nutation     2  IAU 1980 (106 terms)
//   3  IAU 1980 as tabulated by Meeus (63)  4  IAU 2000A (678 luni-solar + 687 planetary)
//   5  IAU 2000B luni-solar series (77)     6  IAU 2000A with the IAU 2006 adjustments
// Any other value gives zero. Models 2 to 5 return values rounded to single precision, and
// model 4 evaluates its fundamental arguments with single-precision coefficients, as the
// tables have always been used by this program.
#pragma once

#include "engine/position_request.h"

namespace orbitane {

struct NutationAngles {
  double longitude = 0;  // delta psi
  double obliquity = 0;  // delta epsilon
};

NutationAngles Nutation(const ModelSet& models, double T);

// The same values, each skipping the sum of the other quantity.
double NutationInLongitude(const ModelSet& models, double T);
double NutationInObliquity(const ModelSet& models, double T);

// For models 2 to 6: the sums of the series before the rounding to single precision and the
// IAU 2006 adjustments, as a run with interpolation fits them; and the same sums at the count
// epochs t of the span [start, start + length] of the model's fit, from the expansions of its
// series over that span (false for another length or a model without series).
NutationAngles NutationSums(int32_t model, double T);
bool NutationSumsExpanded(int32_t model, double start, double length, const double* t, int count,
                          NutationAngles* sums);

}  // namespace orbitane
