// Chebyshev series of a vector-valued function of time over one span, fitted at the
// Chebyshev points of the first kind and evaluated by Clenshaw's recurrence.
//
// Interpolation at those points is within a small factor (the Lebesgue constant, below 4 for
// the degrees used here) of the best polynomial approximation of its degree; the error of a
// fit is therefore set by the span and the degree, chosen per theory in
// engine/chebyshev_spans.h and measured against direct evaluations in
// tests/engine_interpolation/.
#pragma once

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

  bool Contains(double t) const { return !coefficients_.empty() && t >= start_ && t <= start_ + length_; }
  double Start() const { return start_; }
  double Length() const { return length_; }
  int Degree() const { return degree_; }

  // The series at t (meant for t inside the span); `components` values into values.
  void Evaluate(double t, double* values) const;

 private:
  double start_ = 0;
  double length_ = 0;
  int degree_ = 0;
  int components_ = 0;
  // Interleaved by degree, four lanes per degree (unused lanes zero), so that the
  // recurrences of all components run side by side.
  std::vector<double> coefficients_;
};

}  // namespace orbitane
