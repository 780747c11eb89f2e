// The IAU 2000A nutation series (models 4 and 6) as fast sums, built once from the constant
// tables of engine/nutation_tables.h. Every term of both series stays in every evaluation;
// each term's parts go to the sum of their kind, and a part whose coefficient is exactly
// zero, which adds nothing, is left out of that sum.
#pragma once

#include "engine/sine_series.h"

namespace orbitane {

struct Nutation2000ASums {
  // Luni-solar, over the five fundamental arguments l, l', F, D, Omega (0.1 microarcsecond):
  // dpsi = sum s sin + T sum sDot sin + sum cpp cos; deps = sum c cos + T sum cDot cos +
  // sum spp sin.
  SineSeries s{5, false}, sDot{5, false}, cpp{5, true};
  SineSeries c{5, true}, cDot{5, true}, spp{5, false};
  // Planetary, each argument as B + C T from the linear planetary arguments:
  // dpsi = sum psiSin sin + sum psiCos cos; deps = sum epsCos cos + sum epsSin sin.
  SineSeries psiSin{1, false}, psiCos{1, true}, epsCos{1, true}, epsSin{1, false};
};

const Nutation2000ASums& Nutation2000ASeries();

// The linear arguments of the planetary series (radians, t^0 and t^1 per century, as
// single-precision coefficients): l, l', F, D, Omega, Me, Ve, E, Ma, J, Sa, U, Ne.
constexpr int kNutationPlanetaryArguments = 13;
extern const float kNutationPlanetaryArgument[kNutationPlanetaryArguments][2];

}  // namespace orbitane
