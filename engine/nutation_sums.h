// The IAU 2000A nutation series (models 4 and 6) as fast sums, built once from the constant
// tables of engine/nutation_tables.h. Every term of both series stays in every evaluation.
// The in-phase and out-of-phase parts of a term, a sin x + b cos x, enter as the single
// sinusoid sqrt(a^2 + b^2) sin(x + atan2(b, a)); a part whose coefficient is exactly zero,
// which adds nothing, is left out of its sum.
#pragma once

#include "engine/sine_series.h"

namespace orbitane {

struct Nutation2000ASums {
  // Luni-solar, over the five fundamental arguments l, l', F, D, Omega (0.1 microarcsecond):
  // dpsi = sum (s sin + cpp cos) + T sum sDot sin; deps = sum (c cos + spp sin) +
  // T sum cDot cos.
  SineSeries psi{5, false}, psiRate{5, false};
  SineSeries eps{5, true}, epsRate{5, true};
  // Planetary, each argument as B + C T from the linear planetary arguments:
  // dpsi = sum (psiSin sin + psiCos cos); deps = sum (epsCos cos + epsSin sin).
  SineSeries planetaryPsi{1, false}, planetaryEps{1, true};
};

const Nutation2000ASums& Nutation2000ASeries();

// The linear arguments of the planetary series (radians, t^0 and t^1 per century, as
// single-precision coefficients): l, l', F, D, Omega, Me, Ve, E, Ma, J, Sa, U, Ne.
constexpr int kNutationPlanetaryArguments = 13;
extern const float kNutationPlanetaryArgument[kNutationPlanetaryArguments][2];

}  // namespace orbitane
