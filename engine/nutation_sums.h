// The IAU 2000A nutation series (models 4 and 6), copied once from the constant tables of
// engine/nutation_tables.h into one array per field. A term's in-phase and out-of-phase
// parts share one cosine and sine of its angle; every term of both series stays in every
// evaluation.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace orbitane {

struct Nutation2000ASums {
  // Luni-solar, over the five fundamental arguments l, l', F, D, Omega (0.1 microarcsecond):
  // dpsi = sum (s + sDot T) sin + cpp cos; deps = sum (c + cDot T) cos + spp sin.
  std::array<std::vector<double>, 5> multipliers;
  std::vector<double> s, sDot, cpp, c, cDot, spp;
  // The rates sDot and cDot are zero after the first rateTerms terms.
  size_t rateTerms = 0;
  // Planetary, each angle as B + C T from the linear planetary arguments:
  // dpsi = sum psiSin sin + psiCos cos; deps = sum epsCos cos + epsSin sin.
  std::vector<double> phase, rate;
  std::vector<double> psiSin, psiCos, epsCos, epsSin;
};

const Nutation2000ASums& Nutation2000ASeries();

// dpsi and deps of IAU 2000A in 0.1 microarcsecond at T Julian centuries of TDB from J2000,
// from the values of l, l', F, D, Omega (radians) at T.
void SumNutation2000A(double T, const double arguments[5], double& dpsi, double& deps);

// The linear arguments of the planetary series (radians, t^0 and t^1 per century, as
// single-precision coefficients): l, l', F, D, Omega, Me, Ve, E, Ma, J, Sa, U, Ne.
constexpr int kNutationPlanetaryArguments = 13;
extern const float kNutationPlanetaryArgument[kNutationPlanetaryArguments][2];

}  // namespace orbitane
