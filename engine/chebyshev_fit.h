// Chebyshev series of a vector-valued function of time over one span, fitted at the
// Chebyshev points of the first kind and evaluated by Clenshaw's recurrence.
//
// Interpolation at those points is within a small factor (the Lebesgue constant, below 4 for
// the degrees used here) of the best polynomial approximation of its degree; the error of a
// fit is therefore set by the span and the degree, chosen per theory in
// engine/chebyshev_spans.h and measured against direct evaluations in
// tests/engine_interpolation/.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace orbitane {

constexpr int kChebyshevMaxComponents = 3;

class ChebyshevFit {
 public:
  // Samples f at the degree + 1 Chebyshev points of [start, start + length] and keeps the
  // coefficients. f writes `components` values (at most kChebyshevMaxComponents) and returns
  // false when the function cannot be evaluated there; the fit then fails and holds nothing.
  bool Fit(double start, double length, int degree, int components,
           const std::function<bool(double t, double* values)>& f);
  // The same from f's values at all the points at once: f(start, length, t, count, values)
  // writes `components` values for each of the count epochs t of the span (for a theory
  // that evaluates many epochs of one span faster together).
  using NodeFunction =
      std::function<bool(double start, double length, const double* t, int count, double* values)>;
  bool FitAtNodes(double start, double length, int degree, int components, const NodeFunction& f);
  // The spans first .. first + count - 1 of a grid of spans `length` long (span k starts at
  // k length), from one call of f over all their points (f's start and length are those of
  // the whole) into fits[0 .. count - 1]. When f fails, every fit fails.
  static bool FitSpansAtNodes(int64_t first, int count, double length, int degree, int components,
                              const NodeFunction& f, ChebyshevFit* fits);

  // A series given by its coefficients over [start, start + length]: coefficients[i] holds
  // component i's, lowest degree first (of any length; the shorter ones end in zeros).
  bool Assign(double start, double length, int components, const std::vector<double>* coefficients);

  bool Empty() const { return coefficients_.empty(); }
  bool Contains(double t) const { return !coefficients_.empty() && t >= start_ && t <= start_ + length_; }
  double Start() const { return start_; }
  double Length() const { return length_; }
  int Degree() const { return degree_; }

  // The series at t (meant for t inside the span); `components` values into values.
  void Evaluate(double t, double* values) const;
  // The same at count epochs, values[components i ..] for t[i]: several epochs side by side
  // (for series of high degree evaluated at many points).
  void EvaluateMany(const double* t, int count, double* values) const;
  // The same with fits[0 .. parts - 1] of consecutive equal spans, each epoch by the fit of
  // its span (the epochs in order, as those of a block's fits are).
  static void EvaluateMany(const ChebyshevFit* fits, int parts, const double* t, int count, double* values);

 private:
  // The coefficients from the values at the points (weights: cos(k angle_j) at [j n + k]).
  void FitSamples(double start, double length, int degree, int components, const double* weights,
                  const double* samples);

  double start_ = 0;
  double length_ = 0;
  int degree_ = 0;
  int components_ = 0;
  // Interleaved by degree, four lanes per degree (unused lanes zero), so that the
  // recurrences of all components run side by side.
  std::vector<double> coefficients_;
};

}  // namespace orbitane
