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

// Sum of a[i] * b[i] for i < n, in several partial sums.
double Dot(const double* a, const double* b, size_t n);

}  // namespace orbitane
