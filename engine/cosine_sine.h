// Weighted sums of the cosines and sines of many angles, one shared argument reduction per
// angle: for sums whose terms need both functions of one angle (the nutation's in-phase and
// out-of-phase parts, the Pluto theory's cosine and sine coefficients).
//
// The reduction is the exact one of the fast sines (sine_series.h); both functions are then
// polynomials on |r| <= pi/4, within about one unit in the last place of the C library's.
// Angles beyond kFastSineLimit in size, and NaN, go to the C library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orbitane {

// The weights of one sum: cosine[j] multiplies cos a_j and sine[j] sin a_j; a null array
// stands for zero weights.
struct CosSinWeights {
  const double* cosine = nullptr;
  const double* sine = nullptr;
};

// sums[w] = sum over j < n of weights[w].cosine[j] cos a_j + weights[w].sine[j] sin a_j, for
// w < count (1 to 4), with a_j = phase[j] + multipliers[0][j] x[0] + ... +
// multipliers[m-1][j] x[m-1] (m from 1 to 5), each product rounded and added in that order
// as a plain loop forms a term's angle; a null phase starts from the first product. One
// pass: the angles, their cosines and sines are never stored.
void CosSinSums(int m, const double* phase, const double* const* multipliers, const double* x, size_t n,
                const CosSinWeights* weights, int count, double* sums);

// cosines[j] = cos a_j and sines[j] = sin a_j for j < n, with a_j = phase[j] + frequency[j] x
// formed as above.
void CosSinValues(const double* phase, const double* frequency, double x, size_t n, double* cosines,
                  double* sines);

// The same for a_j = (phase[j] + offsets[group[j]]) + frequency[j] x, with each angle's
// rate f_j = rates[group[j]] scale in the same pass: rateCosines[j] = f_j cos a_j and
// rateSines[j] = -f_j sin a_j.
void CosSinGroupedValues(const double* phase, const double* frequency, double x, const int32_t* group,
                         const double* offsets, const double* rates, double scale, size_t n, double* cosines,
                         double* sines, double* rateCosines, double* rateSines);

}  // namespace orbitane
