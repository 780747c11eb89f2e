// A series of terms A sin(B + C t) (or cosines) as one Chebyshev series over an interval
// [centre - r, centre + r], without evaluating it anywhere in the interval.
//
// With x = (t - centre) / r, phi = B + C centre and b = C r, the expansions of Jacobi and
// Anger
//   cos(b x) = J0(b) + 2 sum_{k>=1} (-1)^k J2k(b) T2k(x)
//   sin(b x) = 2 sum_{k>=0} (-1)^k J2k+1(b) T2k+1(x)
// turn A sin(phi + b x) = A sin(phi) cos(b x) + A cos(phi) sin(b x) into Chebyshev
// coefficients that need only the sine and cosine of phi. A fit of many epochs of one
// interval then costs one cosine and sine a term, where evaluating the series at each epoch
// costs one sine a term an epoch. The weights A J_n(b) depend on r alone and are made once.
//
// A grouped series (SineSeries) adds to each angle its group's part, a slow function of t
// known at the centre with its rate: the part's change over the interval, at most 1e-5 rad
// for the lunar theory's groups 3000 years from J2000, is taken to the first order (the
// rate times x r), which leaves the square of it times the amplitude: below 1e-14 of it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/sine_series.h"

namespace orbitane {

// J_0(x) .. J_n(x) into values (n + 1 of them), for x >= 0: Miller's backward recurrence,
// normalised by J0 + 2 (J2 + J4 + ...) = 1; within a few units of 1e-16 of the largest.
void BesselJ(double x, int n, double* values);

class SineSeriesExpansion {
 public:
  // Weights for intervals of half-length halfLength (in the unit of the series' argument).
  // Each term keeps its coefficients up to the last degree whose size reaches tolerance (the
  // unit of the amplitudes); those left out sum below tolerance for each term. False, and
  // nothing prepared, for a series this form does not take (several arguments) or a term too
  // fast for the interval (above kMostDegree).
  bool Prepare(const SineSeries& series, double halfLength, double tolerance);
  bool IsPreparedFor(double halfLength) const { return prepared_ && halfLength == halfLength_; }

  // Degree of the expansion (the largest of the terms').
  int Degree() const { return static_cast<int>(columns_.size()) - 1; }

  // The Degree() + 2 Chebyshev coefficients of the series over [centre - r, centre + r]
  // (the last one zero unless the series has groups). A grouped series takes its groups'
  // parts of the angles at the centre (offsets) and their rates per unit of t there.
  void Expand(double centre, double* coefficients, const double* offsets = nullptr,
              const double* rates = nullptr) const;
  int Coefficients() const { return Degree() + 2; }

  static constexpr int kMostDegree = 400;

 private:
  bool prepared_ = false;
  bool cosine_ = false;
  bool grouped_ = false;
  double halfLength_ = 0;
  // The terms sorted by their degree, highest first, so that the terms of each coefficient
  // are the first ones.
  std::vector<double> phase_;
  std::vector<double> frequency_;
  std::vector<int32_t> group_;
  struct Column {
    size_t offset = 0;  // into weights_
    size_t terms = 0;   // the first `terms` terms have a weight for this degree
  };
  std::vector<Column> columns_;
  std::vector<double> weights_;
};

}  // namespace orbitane
