#include "engine/chebyshev_fit.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace orbitane {

namespace {
constexpr int kLanes = 4;
static_assert(kChebyshevMaxComponents <= kLanes);
}  // namespace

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
  std::vector<double> c(static_cast<size_t>(n) * kLanes, 0.0);
  for (int k = 0; k < n; ++k) {
    double* ck = &c[static_cast<size_t>(k) * kLanes];
    for (int j = 0; j < n; ++j) {
      const double w = std::cos(k * angles[j]);
      for (int i = 0; i < components; ++i) ck[i] += w * samples[static_cast<size_t>(j) * components + i];
    }
    const double scale = (k == 0 ? 1.0 : 2.0) / n;
    for (int i = 0; i < components; ++i) ck[i] *= scale;
  }
  start_ = start;
  length_ = length;
  degree_ = degree;
  components_ = components;
  coefficients_ = std::move(c);
  return true;
}

void ChebyshevFit::Evaluate(double t, double* values) const {
  // Four lanes in one vector (two halves on processors without 256-bit registers).
  typedef double Lanes __attribute__((vector_size(kLanes * sizeof(double))));
  const double x = 2.0 * (t - start_) / length_ - 1.0;
  const Lanes twoX = {2.0 * x, 2.0 * x, 2.0 * x, 2.0 * x};
  const double* c = coefficients_.data();
  // Clenshaw, every component at once: b_k = c_k + 2x b_{k+1} - b_{k+2};
  // value = c_0 + x b_1 - b_2.
  Lanes b1 = {}, b2 = {};
  for (int k = degree_; k >= 1; --k) {
    Lanes ck;
    std::memcpy(&ck, c + static_cast<size_t>(k) * kLanes, sizeof ck);
    // c_k - b_{k+2} is ready early: only the product waits for the previous step.
    const Lanes b0 = twoX * b1 + (ck - b2);
    b2 = b1;
    b1 = b0;
  }
  for (int i = 0; i < components_; ++i) values[i] = c[i] + x * b1[i] - b2[i];
}

}  // namespace orbitane
