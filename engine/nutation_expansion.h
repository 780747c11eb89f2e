// The series of a nutation model as Chebyshev series over one span, from the expansions of
// engine/sine_expansion.h: a fit of the nutation then costs one cosine and sine of each
// term's angle at the span's centre instead of an evaluation of the whole series at each of
// its nodes.
//
// Luni-solar terms have angles sum k_i a_i(t) over fundamental arguments that are
// polynomials of degree 4 in t. The linear parts give each term its frequency; the rest (the
// t^2 to t^4 parts, slow) is taken at the span's centre with its rate there, to the first
// order, as the groups of a grouped series (one group a term). Over a span of 32 days
// (dt = 4.4e-4 century each side of the centre) that leaves, for each term, its amplitude
// times 1/2 a'' dt^2 + 1/2 (a' dt)^2, a' and a'' the rate and acceleration of the slow part:
// at |T| = 30 centuries at most 1.1e-15 rad for a term (the Omega term) and 2.1e-15 rad for
// all the luni-solar terms of IAU 2000A together, far below the fit's bound of 1e-12 rad.
// The arguments need no reduction to one turn: the multipliers are integers, so the turns
// the direct sums take away do not change a sine.
//
// Planetary terms have linear angles B + C t (series of their own, without slow parts).
// Each term's in-phase and out-of-phase weights, u sin a + v cos a, become one
// R sin(a + delta); the weights multiplied by t form two more series, multiplied by
// t = centre + r x in their Chebyshev form. Against the direct sums at the nodes and ends of
// spans over -3000 to +3000 years: within 1.3e-14 rad (the direct sums' own rounding noise
// far from J2000; tests/engine_interpolation/nutation_expansion_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sine_expansion.h"
#include "engine/sine_series.h"

namespace orbitane {

class NutationExpansion {
 public:
  // polynomials[i][n]: the t^n coefficient of fundamental argument i, in units of `unit`
  // radians (t in Julian centuries).
  NutationExpansion(const double (&polynomials)[5][5], double unit);

  // The weights of sin a and cos a in the nutation in longitude (psi) and in obliquity (eps),
  // in the unit of the sums.
  struct Weights {
    double psiSin = 0, psiCos = 0, epsSin = 0, epsCos = 0;
  };
  // A term of angle sum multipliers[i] a_i(t): constant + t rate.
  void AddLuniSolar(const double multipliers[5], const Weights& constant, const Weights& rate);
  // A term of angle phase + frequency t (radians, radians per century).
  void AddLinear(double phase, double frequency, const Weights& constant);

  // For spans of half-length halfLength (centuries), each term's neglected coefficients
  // below tolerance (the unit of the sums). False when a term is too fast for such spans.
  bool Prepare(double halfLength, double tolerance);

  // The nutation in longitude and in obliquity (the unit of the sums) at the count epochs t
  // of the span [start, start + length], three values an epoch (the third zero): the span is
  // one interval of the length prepared or several (at most
  // SineSeriesExpansion::kMostIntervals), expanded in one pass. False for another length.
  bool AtNodes(double start, double length, const double* t, int count, double* values) const;

 private:
  double polynomials_[5][5];
  double unit_;
  // The multipliers of the luni-solar terms (group j + 1 is term j), padded with zero terms
  // to a whole block of four once prepared.
  size_t luniSolarTerms_ = 0;
  std::vector<double> multipliers_[5];
  // Sine series of one argument, t: psi, psi rate, eps and eps rate of the luni-solar terms
  // (grouped), then psi and eps of the linear terms.
  static constexpr int kSeries = 6;
  static constexpr int kGroupedSeries = 4;
  SineSeries series_[kSeries];
  SineSeriesExpansion expansions_[kSeries];
  bool prepared_ = false;
  double halfLength_ = 0;
  void Add(int series, double u, double v, double phase, double frequency, int32_t group);
};

}  // namespace orbitane
