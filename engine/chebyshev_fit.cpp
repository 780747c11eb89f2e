#include "engine/chebyshev_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/cpu_features.h"

#ifdef ORBITANE_HAS_X86_VECTORS
#include <immintrin.h>
#endif

namespace orbitane {

namespace {
constexpr int kLanes = 4;
static_assert(kChebyshevMaxComponents <= kLanes);

// c_k += cos(k angle_j) samples_j, every component of every degree k: the points in order
// for each coefficient, the coefficients side by side (none waits for another's sum).
// weights[j n + k] = cos(k angle_j).
#ifdef ORBITANE_HAS_X86_VECTORS
__attribute__((target("avx2,fma"))) void SumAtNodesAvx2(const double* weights, const double* samples, int n,
                                                         int components, double* c) {
  for (int j = 0; j < n; ++j) {
    double lanes[kLanes] = {};
    for (int i = 0; i < components; ++i) lanes[i] = samples[static_cast<size_t>(j) * components + i];
    const __m256d s = _mm256_loadu_pd(lanes);
    const double* w = weights + static_cast<size_t>(j) * n;
    for (int k = 0; k < n; ++k) {
      double* ck = c + static_cast<size_t>(k) * kLanes;
      _mm256_storeu_pd(ck, _mm256_fmadd_pd(_mm256_set1_pd(w[k]), s, _mm256_loadu_pd(ck)));
    }
  }
}
#endif

void SumAtNodes(const double* weights, const double* samples, int n, int components, double* c) {
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx2Fma()) return SumAtNodesAvx2(weights, samples, n, components, c);
#endif
  for (int j = 0; j < n; ++j) {
    const double* s = samples + static_cast<size_t>(j) * components;
    const double* w = weights + static_cast<size_t>(j) * n;
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < components; ++i) c[static_cast<size_t>(k) * kLanes + i] += w[k] * s[i];
  }
}

}  // namespace

bool ChebyshevFit::Fit(double start, double length, int degree, int components,
                       const std::function<bool(double t, double* values)>& f) {
  return FitAtNodes(start, length, degree, components, [&](double, double, const double* t, int count, double* values) {
    for (int j = 0; j < count; ++j)
      if (!f(t[j], values + static_cast<size_t>(j) * components)) return false;
    return true;
  });
}

bool ChebyshevFit::Assign(double start, double length, int components, const std::vector<double>* coefficients) {
  coefficients_.clear();
  if (components < 1 || components > kChebyshevMaxComponents || !(length > 0)) return false;
  size_t n = 1;
  for (int i = 0; i < components; ++i) n = std::max(n, coefficients[i].size());
  std::vector<double> c(n * kLanes, 0.0);
  for (int i = 0; i < components; ++i)
    for (size_t k = 0; k < coefficients[i].size(); ++k) c[k * kLanes + static_cast<size_t>(i)] = coefficients[i][k];
  start_ = start;
  length_ = length;
  degree_ = static_cast<int>(n) - 1;
  components_ = components;
  coefficients_ = std::move(c);
  return true;
}

namespace {

// The Chebyshev points of the first kind for n coefficients and the weights of the sums that
// give the coefficients from the values there. cos(k angle_j) = cos(pi k (2j + 1) / (2n)):
// every value is cos(pi m / (2n)) for m = k (2j + 1) mod 4n, so 4n cosines give them all.
// They depend on n alone: the thread keeps them for each degree it fits (a run alternates
// between the Moon's, the Earth's and the nutation's).
struct NodeTable {
  std::vector<double> points;   // x_j, from near +1 down to near -1
  std::vector<double> weights;  // cos(k angle_j) at [j n + k]
};

const NodeTable& NodeTableOf(int n) {
  thread_local std::vector<NodeTable> tables;
  if (tables.size() <= static_cast<size_t>(n)) tables.resize(static_cast<size_t>(n) + 1);
  NodeTable& table = tables[static_cast<size_t>(n)];
  if (table.weights.empty()) {
    std::vector<double> cosines(static_cast<size_t>(4) * n);
    for (int m = 0; m < 4 * n; ++m) cosines[static_cast<size_t>(m)] = std::cos(std::numbers::pi * m / (2.0 * n));
    table.weights.resize(static_cast<size_t>(n) * n);
    table.points.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      table.points[static_cast<size_t>(j)] = cosines[static_cast<size_t>(2 * j + 1)];
      for (int k = 0, m = 0; k < n; ++k) {
        table.weights[static_cast<size_t>(j) * n + k] = cosines[static_cast<size_t>(m)];
        m += 2 * j + 1;  // below 4n: one subtraction keeps m in range
        if (m >= 4 * n) m -= 4 * n;
      }
    }
  }
  return table;
}

}  // namespace

bool ChebyshevFit::FitAtNodes(double start, double length, int degree, int components, const NodeFunction& f) {
  coefficients_.clear();
  if (degree < 1 || components < 1 || components > kChebyshevMaxComponents || !(length > 0)) return false;
  const int n = degree + 1;
  const NodeTable& table = NodeTableOf(n);
  std::vector<double> nodes(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) nodes[static_cast<size_t>(j)] = start + 0.5 * length * (1.0 + table.points[static_cast<size_t>(j)]);
  std::vector<double> samples(static_cast<size_t>(n) * components);
  if (!f(start, length, nodes.data(), n, samples.data())) return false;
  FitSamples(start, length, degree, components, table.weights.data(), samples.data());
  return true;
}

bool ChebyshevFit::FitSpansAtNodes(int64_t first, int count, double length, int degree, int components,
                                   const NodeFunction& f, ChebyshevFit* fits) {
  for (int s = 0; s < count; ++s) fits[s].coefficients_.clear();
  if (count < 1 || degree < 1 || components < 1 || components > kChebyshevMaxComponents || !(length > 0))
    return false;
  const int n = degree + 1;
  const NodeTable& table = NodeTableOf(n);
  // Each span's start as the grid gives it, so that its fit is the one FitAtNodes makes.
  auto startOf = [&](int s) { return static_cast<double>(first + s) * length; };
  std::vector<double> nodes(static_cast<size_t>(n) * count);
  for (int s = 0; s < count; ++s) {
    const double start = startOf(s);
    for (int j = 0; j < n; ++j)
      nodes[static_cast<size_t>(s) * n + j] = start + 0.5 * length * (1.0 + table.points[static_cast<size_t>(j)]);
  }
  std::vector<double> samples(nodes.size() * components);
  if (!f(startOf(0), count * length, nodes.data(), n * count, samples.data())) return false;
  for (int s = 0; s < count; ++s)
    fits[s].FitSamples(startOf(s), length, degree, components, table.weights.data(),
                       samples.data() + static_cast<size_t>(s) * n * components);
  return true;
}

void ChebyshevFit::FitSamples(double start, double length, int degree, int components, const double* weights,
                              const double* samples) {
  const int n = degree + 1;
  std::vector<double> c(static_cast<size_t>(n) * kLanes, 0.0);
  SumAtNodes(weights, samples, n, components, c.data());
  for (int k = 0; k < n; ++k) {
    const double scale = (k == 0 ? 1.0 : 2.0) / n;
    for (int i = 0; i < components; ++i) c[static_cast<size_t>(k) * kLanes + i] *= scale;
  }
  start_ = start;
  length_ = length;
  degree_ = degree;
  components_ = components;
  coefficients_ = std::move(c);
}

#ifdef ORBITANE_HAS_X86_VECTORS
namespace {
// Clenshaw with the four lanes in one register: the only step on the chain from one degree
// to the next is one fused multiply-add.
__attribute__((target("avx2,fma"))) void ClenshawAvx2(const double* c, int degree, double x, double* b1, double* b2) {
  const __m256d twoX = _mm256_set1_pd(2.0 * x);
  __m256d p1 = _mm256_setzero_pd(), p2 = _mm256_setzero_pd();
  for (int k = degree; k >= 1; --k) {
    const __m256d b0 = _mm256_fmadd_pd(twoX, p1, _mm256_sub_pd(_mm256_loadu_pd(c + static_cast<size_t>(k) * 4), p2));
    p2 = p1;
    p1 = b0;
  }
  _mm256_storeu_pd(b1, p1);
  _mm256_storeu_pd(b2, p2);
}

// The same at four points side by side: four chains, each coefficient loaded once for all.
__attribute__((target("avx2,fma"))) void ClenshawFourAvx2(const double* c, int degree, const double* x, double* b1,
                                                           double* b2) {
  const __m256d x0 = _mm256_set1_pd(2.0 * x[0]), x1 = _mm256_set1_pd(2.0 * x[1]), x2 = _mm256_set1_pd(2.0 * x[2]),
                x3 = _mm256_set1_pd(2.0 * x[3]);
  __m256d p0 = _mm256_setzero_pd(), p1 = p0, p2 = p0, p3 = p0, q0 = p0, q1 = p0, q2 = p0, q3 = p0;
  for (int k = degree; k >= 1; --k) {
    const __m256d ck = _mm256_loadu_pd(c + static_cast<size_t>(k) * 4);
    const __m256d n0 = _mm256_fmadd_pd(x0, p0, _mm256_sub_pd(ck, q0));
    const __m256d n1 = _mm256_fmadd_pd(x1, p1, _mm256_sub_pd(ck, q1));
    const __m256d n2 = _mm256_fmadd_pd(x2, p2, _mm256_sub_pd(ck, q2));
    const __m256d n3 = _mm256_fmadd_pd(x3, p3, _mm256_sub_pd(ck, q3));
    q0 = p0, q1 = p1, q2 = p2, q3 = p3;
    p0 = n0, p1 = n1, p2 = n2, p3 = n3;
  }
  _mm256_storeu_pd(b1, p0), _mm256_storeu_pd(b1 + 4, p1), _mm256_storeu_pd(b1 + 8, p2), _mm256_storeu_pd(b1 + 12, p3);
  _mm256_storeu_pd(b2, q0), _mm256_storeu_pd(b2 + 4, q1), _mm256_storeu_pd(b2 + 8, q2), _mm256_storeu_pd(b2 + 12, q3);
}
}  // namespace
#endif

void ChebyshevFit::EvaluateMany(const ChebyshevFit* fits, int parts, const double* t, int count, double* values) {
  int first = 0;
  while (first < count) {
    // The run of epochs that fall to one fit.
    int part = 0;
    while (part + 1 < parts && t[first] >= fits[part + 1].start_) ++part;
    int end = first + 1;
    while (end < count && (part + 1 == parts || t[end] < fits[part + 1].start_) && t[end] >= fits[part].start_) ++end;
    fits[part].EvaluateMany(t + first, end - first, values + static_cast<size_t>(first) * fits[part].components_);
    first = end;
  }
}

void ChebyshevFit::EvaluateMany(const double* t, int count, double* values) const {
  int i = 0;
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx2Fma()) {
    for (; i + 4 <= count; i += 4) {
      double x[4], b1[4 * kLanes], b2[4 * kLanes];
      for (int p = 0; p < 4; ++p) x[p] = 2.0 * (t[i + p] - start_) / length_ - 1.0;
      ClenshawFourAvx2(coefficients_.data(), degree_, x, b1, b2);
      for (int p = 0; p < 4; ++p)
        for (int j = 0; j < components_; ++j)
          values[static_cast<size_t>(i + p) * components_ + j] =
              coefficients_[static_cast<size_t>(j)] + x[p] * b1[p * kLanes + j] - b2[p * kLanes + j];
    }
  }
#endif
  for (; i < count; ++i) Evaluate(t[i], values + static_cast<size_t>(i) * components_);
}

void ChebyshevFit::Evaluate(double t, double* values) const {
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx2Fma()) {
    const double x = 2.0 * (t - start_) / length_ - 1.0;
    double b1[kLanes], b2[kLanes];
    ClenshawAvx2(coefficients_.data(), degree_, x, b1, b2);
    for (int i = 0; i < components_; ++i) values[i] = coefficients_[static_cast<size_t>(i)] + x * b1[i] - b2[i];
    return;
  }
#endif
  // Two pairs of lanes, each one register of the baseline instruction set, so that the
  // recurrences stay in registers.
  typedef double Pair __attribute__((vector_size(2 * sizeof(double))));
  const double x = 2.0 * (t - start_) / length_ - 1.0;
  const Pair twoX = {2.0 * x, 2.0 * x};
  const double* c = coefficients_.data();
  // Clenshaw, every component at once: b_k = c_k + 2x b_{k+1} - b_{k+2};
  // value = c_0 + x b_1 - b_2.
  Pair b1a = {}, b1b = {}, b2a = {}, b2b = {};
  for (int k = degree_; k >= 1; --k) {
    Pair ca, cb;
    std::memcpy(&ca, c + static_cast<size_t>(k) * kLanes, sizeof ca);
    std::memcpy(&cb, c + static_cast<size_t>(k) * kLanes + 2, sizeof cb);
    // c_k - b_{k+2} is ready early: only the product waits for the previous step.
    const Pair b0a = twoX * b1a + (ca - b2a);
    const Pair b0b = twoX * b1b + (cb - b2b);
    b2a = b1a;
    b2b = b1b;
    b1a = b0a;
    b1b = b0b;
  }
  const double b1[kLanes] = {b1a[0], b1a[1], b1b[0], b1b[1]};
  const double b2[kLanes] = {b2a[0], b2a[1], b2b[0], b2b[1]};
  for (int i = 0; i < components_; ++i) values[i] = c[i] + x * b1[i] - b2[i];
}

}  // namespace orbitane
