#include "engine/chebyshev_fit.h"

#include <cmath>
#include <numbers>

namespace orbitane {

bool ChebyshevFit::Fit(double start, double length, int degree, int components,
                       const std::function<bool(double t, double* values)>& f) {
  coefficients_.clear();
  if (degree < 1 || components < 1 || components > kChebyshevMaxComponents || !(length > 0)) return false;
  const int n = degree + 1;
  std::vector<double> samples(static_cast<size_t>(n) * components);
  std::vector<double> angles(n);
  for (int j = 0; j < n; ++j) {
    angles[j] = std::numbers::pi * (j + 0.5) / n;
    // x_j = cos(angle_j) runs from near +1 down to near -1.
    const double t = start + 0.5 * length * (1.0 + std::cos(angles[j]));
    if (!f(t, &samples[static_cast<size_t>(j) * components])) return false;
  }
  std::vector<double> c(static_cast<size_t>(n) * components, 0.0);
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      const double w = std::cos(k * angles[j]);
      for (int i = 0; i < components; ++i) c[static_cast<size_t>(i) * n + k] += w * samples[static_cast<size_t>(j) * components + i];
    }
    const double scale = (k == 0 ? 1.0 : 2.0) / n;
    for (int i = 0; i < components; ++i) c[static_cast<size_t>(i) * n + k] *= scale;
  }
  start_ = start;
  length_ = length;
  degree_ = degree;
  components_ = components;
  coefficients_ = std::move(c);
  return true;
}

void ChebyshevFit::Evaluate(double t, double* values) const {
  const int n = degree_ + 1;
  const double x = 2.0 * (t - start_) / length_ - 1.0;
  const double twoX = 2.0 * x;
  for (int i = 0; i < components_; ++i) {
    const double* c = &coefficients_[static_cast<size_t>(i) * n];
    // Clenshaw: b_k = c_k + 2x b_{k+1} - b_{k+2}; value = c_0 + x b_1 - b_2.
    double b1 = 0, b2 = 0;
    for (int k = degree_; k >= 1; --k) {
      const double b0 = c[k] + twoX * b1 - b2;
      b2 = b1;
      b1 = b0;
    }
    values[i] = c[0] + x * b1 - b2;
  }
}

}  // namespace orbitane
