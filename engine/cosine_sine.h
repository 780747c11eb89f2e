// Cosine and sine of many angles at once, one shared argument reduction per angle, and the
// dot products that weigh them: for sums whose terms need both functions of one angle (the
// nutation's in-phase and out-of-phase parts, the Pluto theory's cosine and sine
// coefficients).
//
// The reduction is the exact one of the fast sines (sine_series.h); both functions are then
// polynomials on |r| <= pi/4, within about one unit in the last place of the C library's.
// Angles beyond kFastSineLimit in size, and NaN, go to the C library.
#pragma once

#include <cstddef>

namespace orbitane {

// cosines[i] = cos x[i] and sines[i] = sin x[i] for i < n.
void CosSin(const double* x, double* cosines, double* sines, size_t n);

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

// Sum of a[i] * b[i] for i < n, in several partial sums.
double Dot(const double* a, const double* b, size_t n);

}  // namespace orbitane
