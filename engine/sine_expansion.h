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
// known at the centre with its rate (and its curvature): the part's change over the
// interval, at most 2e-5 rad for the lunar theory's arguments 3000 years from J2000, is
// taken to the first order, which leaves half its square times the amplitude: 2e-10 of it
// there, below 1e-12 of it within two centuries of J2000.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "common/large_buffer.h"
#include "engine/sine_series.h"

namespace orbitane {

// J_0(x) .. J_n(x) into values (n + 1 of them), for x >= 0: Miller's backward recurrence,
// normalised by J0 + 2 (J2 + J4 + ...) = 1; within 1e-16 (2 + x / 10).
void BesselJ(double x, int n, double* values);

class SineSeriesExpansion {
 public:
  // Weights for intervals of half-length halfLength (in the unit of the series' argument).
  // Each term keeps its coefficients up to the last degree whose size reaches tolerance (the
  // unit of the amplitudes); those left out sum below tolerance for each term. False, and
  // nothing prepared, for a series this form does not take (several arguments) or a term too
  // fast for the interval (above kMostDegree).
  // The weights of a term whose rounding to single precision moves its sum by less than
  // roundingTolerance (the unit of the amplitudes) are kept in single precision: the sums
  // then stream half the bytes for them. Zero keeps every weight in double precision.
  // more: a second series of the same kind whose terms join the first's (a theory's terms
  // split in two for its own sums).
  bool Prepare(const SineSeries& series, double halfLength, double tolerance, double roundingTolerance = 0.0,
               const SineSeries* more = nullptr);
  bool IsPreparedFor(double halfLength) const { return prepared_ && halfLength == halfLength_; }

  // Degree of the expansion (the largest of the terms').
  int Degree() const {
    return static_cast<int>(std::max({exact_.columns.size(), rounded_.columns.size(), size_t{1}})) - 1;
  }
  // Terms whose weights are kept in single precision, and all of them.
  size_t RoundedTerms() const { return rounded_.phase.size(); }
  size_t Terms() const { return exact_.phase.size() + rounded_.phase.size(); }

  // The Coefficients() Chebyshev coefficients of the series over [centre - r, centre + r]
  // (the last two zero unless the series has groups). A grouped series takes its groups'
  // parts of the angles at the centre (offsets), their rates per unit of t there and,
  // for parts that bend within the interval, half their second derivatives (curvatures).
  void Expand(double centre, double* coefficients, const double* offsets = nullptr, const double* rates = nullptr,
              const double* curvatures = nullptr) const;
  // The same over several intervals of the half-length at once, for the centres[i] (and,
  // for a grouped series, the offsets[i], rates[i], curvatures[i] of each) into
  // coefficients[i]: one pass over the weights serves them all (for a series with bends,
  // one pass an interval).
  void Expand(int intervals, const double* centres, double* const* coefficients, const double* const* offsets,
              const double* const* rates, const double* const* curvatures) const;
  int Coefficients() const { return Degree() + 3; }

  static constexpr int kMostDegree = 400;
  // Intervals expanded at once, and the vectors summed with the weights in one pass: a
  // series and its companions for each interval, both companions for one interval only
  // (engine/sine_expansion.cpp).
  static constexpr int kMostIntervals = 2;
  static constexpr int kMostVectors = 2 * kMostIntervals;

  struct Column {
    size_t offset = 0;  // into the part's weights
    size_t terms = 0;   // the first `terms` terms have a weight for this degree
  };

 private:
  struct Term;  // a term with its degree and Bessel values, while it is prepared
  // The terms whose weights are kept in one precision, sorted by their degree, highest
  // first, so that the terms of each coefficient are the first ones.
  struct Part {
    std::vector<double> phase;
    std::vector<double> frequency;
    std::vector<int32_t> group;
    std::vector<Column> columns;
    const void* weights = nullptr;  // of W (double or float), column after column, in weights_

    // The terms arranged, and their weights written to out (as many as their degrees + 1).
    template <typename W>
    void Build(const std::vector<const Term*>& terms, const double* bessel, bool cosine, bool grouped, W* out);
    template <typename W>
    const W* Weights() const {
      return static_cast<const W*>(weights);
    }
  };

  // One part's sums (the series' and its companions' for each interval) added to sums; the
  // groups' offsets, rates and curvatures null where they are not taken.
  template <typename W>
  void SumPart(const Part& part, int intervals, const double* centres, const double* const* offsets,
               const double* const* rates, const double* const* curvatures,
               std::array<double, kMostVectors>* sums) const;

  bool prepared_ = false;
  bool cosine_ = false;
  bool grouped_ = false;
  double halfLength_ = 0;
  Part exact_;    // weights in double precision
  Part rounded_;  // weights in single precision
  LargeBuffer weights_;  // both parts'
};

// The rounding tolerance (SineSeriesExpansion::Prepare) of a series multiplied by t^power,
// for a theory whose terms are truncated at tolerance: 20 times that, divided by 30^power,
// for the series reach 30^power times their size 30 centuries from J2000.
double RoundingToleranceOf(double tolerance, int power);

// The equal intervals, at most SineSeriesExpansion::kMostIntervals, that [0, length] is
// cut into so that none is longer than longest (within a rounding).
int IntervalsFor(double length, double longest);

// out += (a + b x) series, for Chebyshev series over [-1, 1] (x T0 = T1, x Tk = (Tk+1 +
// Tk-1) / 2): the product of an expansion by t = centre + r x. out holds size + 1
// coefficients at least; the vector form makes room.
void AddTimesLinear(const double* series, size_t size, double a, double b, double* out);
void AddTimesLinear(const std::vector<double>& series, double a, double b, std::vector<double>& out);

// S0 + t (S1 + t (S2 + ...)) with t = centre + r x, for the Chebyshev series byPower[0 ..
// count - 1] over [-1, 1], as one series into sum: each multiplication by t is one pass over
// the coefficients, and an epoch then takes one recurrence instead of one per power.
void SumOverPowers(const std::vector<double>* byPower, int count, double centre, double r, std::vector<double>& sum);

// A series of terms A sin(K1 a1(t) + ... + Km am(t)) (SineSeries of m arguments, given as
// the polynomials a_i(t) up to t^4) rewritten for expansion: B + C t plus a part in t^2,
// t^3, t^4 of each term's own (one group a term).
struct PolynomialArguments {
  SineSeries linear;
  std::array<std::vector<double>, 3> higher;  // the t^2, t^3, t^4 coefficients of each group

  // arguments[i][k]: the t^k coefficient of argument i (count of them, the series' own).
  void Build(const SineSeries& series, const double (*arguments)[5], int count);
  // The groups' parts at t with their first derivatives and half their second ones.
  void PartsAt(double t, std::vector<double>& offsets, std::vector<double>& rates,
               std::vector<double>& curvatures) const;
  // The series expanded (by e, prepared from `linear`) over the intervals of the given
  // centres, each added to *into[i] (grown as needed).
  void AddExpansion(const SineSeriesExpansion& e, int intervals, const double* centres,
                    std::vector<double>* const* into) const;
};

}  // namespace orbitane
