// The span and degree of the Chebyshev fit of each interpolated theory.
//
// Spans are fixed intervals of TDB counted from J2000.0 (span k covers
// [k L, (k + 1) L]), and so are the blocks of spans fitted together (block m covers spans
// m B to m B + B - 1), so a fit depends only on its theory and its index, never on the run
// that first asked for it. Each span and degree was chosen from the fastest periods of the
// theory's own series so that an interpolated position stays within 1e-11 rad in direction
// and 1e-11 relative in distance of the complete series, geocentric as well as
// heliocentric, and the nutation within 1e-12 rad; tests/engine_interpolation/ measures it
// densely over -3000 to +3000 years.
#pragma once

namespace orbitane {

// Theories that can be interpolated: the eight VSOP87B planets (their VSOP index), Pluto,
// the Moon of each lunar theory in the J2000 ecliptic and in the ecliptic of date, the
// nutation of each model with series.
enum ChebyshevKey : int {
  kChebyshevPluto = 8,
  kChebyshevMoon = 9,                        // + 2 x (lunar theory - 1) + (1 when of date)
  kChebyshevNutation = kChebyshevMoon + 6,   // + nutation model (2 to 6)
  kChebyshevKeyCount = kChebyshevNutation + 7,
};

inline int ChebyshevMoonKey(int lunarTheory, bool ofDate) { return kChebyshevMoon + 2 * (lunarTheory - 1) + (ofDate ? 1 : 0); }

struct ChebyshevShape {
  double days = 0;  // span length
  int degree = 0;   // 0: the key is not interpolated
  // Consecutive spans fitted together (blocks of them from span 0): the theory's series are
  // expanded once over the block, then summed at every span's points. A longer expansion
  // costs less a day, since each term's coefficients beyond its own frequency (down to the
  // tolerance) are paid once a block; the fits are those of single spans.
  int spansPerBlock = 1;
};

ChebyshevShape ChebyshevShapeOf(int key);

// The longest interval (centuries) a theory's series are expanded over: a longer block is
// cut into such intervals, expanded in one pass over the weights (engine/sine_expansion.h).
// Longer ones barely lower the weights a day and double the sums at the fits' points.
constexpr double kLongestExpansion = 128.0 / 36525.0;

}  // namespace orbitane
