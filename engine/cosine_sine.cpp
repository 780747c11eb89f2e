#include "engine/cosine_sine.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/cpu_features.h"
#include "engine/sine_series.h"
#include "engine/trig_reduction.h"

#ifdef ORBITANE_HAS_X86_VECTORS
#include <immintrin.h>
#endif

namespace orbitane {

namespace {

using trig::kPi1;
using trig::kPi2;
using trig::kPi3;
using trig::kRoundingShift;
using trig::kTwoOverPi;

// On |r| <= pi/4: sin r = r + r^3 S(r^2), within 2^-58 of sin r / r, and
// cos r = 1 - r^2/2 + r^4 C(r^2), within 2^-58 (the classic minimax kernels).
constexpr double kS1 = -1.66666666666666324348e-01;
constexpr double kS2 = 8.33333333332248946124e-03;
constexpr double kS3 = -1.98412698298579493134e-04;
constexpr double kS4 = 2.75573137070700676789e-06;
constexpr double kS5 = -2.50507602534068634195e-08;
constexpr double kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02;
constexpr double kC2 = -1.38888888888741095749e-03;
constexpr double kC3 = 2.48015872894767294178e-05;
constexpr double kC4 = -2.75573143513906633035e-07;
constexpr double kC5 = 2.08757232129817482790e-09;
constexpr double kC6 = -1.13596475577881948265e-11;

// x = q pi/2 + r with q the integer nearest to 2x/pi; then by q mod 4:
//   0: (cos r, sin r)   1: (-sin r, cos r)   2: (-cos r, -sin r)   3: (sin r, -cos r).
void CosSinScalar(double x, double& cosine, double& sine) {
  if (!(std::fabs(x) < kFastSineLimit)) {
    cosine = std::cos(x);
    sine = std::sin(x);
    return;
  }
  const double shifted = x * kTwoOverPi + kRoundingShift;
  const double q = shifted - kRoundingShift;
  double r = x - q * (0.5 * kPi1);
  r = r - q * (0.5 * kPi2);
  r = r - q * (0.5 * kPi3);
  const double z = r * r;
  const double s = r + (r * z) * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
  // 1 - z/2 rounded, and what that rounding lost, added back with the rest.
  const double hz = 0.5 * z, w = 1.0 - hz;
  const double c = w + (((1.0 - w) - hz) + (z * z) * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6))))));
  const uint64_t k = std::bit_cast<uint64_t>(shifted) & 3;
  sine = (k & 1) ? c : s;
  cosine = (k & 1) ? s : c;
  if (k & 2) sine = -sine;
  if ((k + 1) & 2) cosine = -cosine;
}

#ifdef ORBITANE_HAS_X86_VECTORS

__attribute__((target("avx2,fma"))) void CosSinAvx2(const double* x, double* cosines, double* sines, size_t n) {
  const __m256d limit = _mm256_set1_pd(kFastSineLimit);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  const __m256i signBit = _mm256_set1_epi64x(static_cast<long long>(1ULL << 63));
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d v = _mm256_loadu_pd(x + i);
    // Too large, or NaN: the library for these four.
    if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(v, absMask), limit, _CMP_LT_OQ)) != 0xF) {
      for (size_t j = i; j < i + 4; ++j) CosSinScalar(x[j], cosines[j], sines[j]);
      continue;
    }
    // A quotient one off the nearest integer (the fused form may round differently) leaves
    // |r| just above pi/4, where the kernels are still exact to the last place.
    const __m256d shifted = _mm256_fmadd_pd(v, _mm256_set1_pd(kTwoOverPi), shift);
    const __m256d q = _mm256_sub_pd(shifted, shift);
    __m256d r = _mm256_fnmadd_pd(q, _mm256_set1_pd(0.5 * kPi1), v);
    r = _mm256_fnmadd_pd(q, _mm256_set1_pd(0.5 * kPi2), r);
    r = _mm256_fnmadd_pd(q, _mm256_set1_pd(0.5 * kPi3), r);
    const __m256d z = _mm256_mul_pd(r, r);
    __m256d ps = _mm256_fmadd_pd(_mm256_set1_pd(kS6), z, _mm256_set1_pd(kS5));
    ps = _mm256_fmadd_pd(ps, z, _mm256_set1_pd(kS4));
    ps = _mm256_fmadd_pd(ps, z, _mm256_set1_pd(kS3));
    ps = _mm256_fmadd_pd(ps, z, _mm256_set1_pd(kS2));
    ps = _mm256_fmadd_pd(ps, z, _mm256_set1_pd(kS1));
    const __m256d s = _mm256_fmadd_pd(_mm256_mul_pd(r, z), ps, r);
    __m256d pc = _mm256_fmadd_pd(_mm256_set1_pd(kC6), z, _mm256_set1_pd(kC5));
    pc = _mm256_fmadd_pd(pc, z, _mm256_set1_pd(kC4));
    pc = _mm256_fmadd_pd(pc, z, _mm256_set1_pd(kC3));
    pc = _mm256_fmadd_pd(pc, z, _mm256_set1_pd(kC2));
    pc = _mm256_fmadd_pd(pc, z, _mm256_set1_pd(kC1));
    const __m256d hz = _mm256_mul_pd(half, z);
    const __m256d w = _mm256_sub_pd(one, hz);
    const __m256d tail = _mm256_fmadd_pd(_mm256_mul_pd(z, z), pc, _mm256_sub_pd(_mm256_sub_pd(one, w), hz));
    const __m256d c = _mm256_add_pd(w, tail);
    // q mod 4 sits in the two lowest mantissa bits of `shifted`.
    const __m256i bits = _mm256_castpd_si256(shifted);
    const __m256d swap = _mm256_castsi256_pd(_mm256_slli_epi64(bits, 63));
    const __m256d sineSign = _mm256_castsi256_pd(_mm256_and_si256(_mm256_slli_epi64(bits, 62), signBit));
    const __m256i bitsPlusOne = _mm256_add_epi64(bits, _mm256_set1_epi64x(1));
    const __m256d cosineSign = _mm256_castsi256_pd(_mm256_and_si256(_mm256_slli_epi64(bitsPlusOne, 62), signBit));
    _mm256_storeu_pd(sines + i, _mm256_xor_pd(_mm256_blendv_pd(s, c, swap), sineSign));
    _mm256_storeu_pd(cosines + i, _mm256_xor_pd(_mm256_blendv_pd(c, s, swap), cosineSign));
  }
  for (; i < n; ++i) CosSinScalar(x[i], cosines[i], sines[i]);
}

__attribute__((target("avx2,fma"))) double DotAvx2(const double* a, const double* b, size_t n) {
  __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    s0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i), s0);
    s1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + i + 4), _mm256_loadu_pd(b + i + 4), s1);
  }
  alignas(32) double lanes[4];
  _mm256_store_pd(lanes, _mm256_add_pd(s0, s1));
  double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
  for (; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

#endif

}  // namespace

void CosSin(const double* x, double* cosines, double* sines, size_t n) {
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx2Fma()) return CosSinAvx2(x, cosines, sines, n);
#endif
  for (size_t i = 0; i < n; ++i) CosSinScalar(x[i], cosines[i], sines[i]);
}

double Dot(const double* a, const double* b, size_t n) {
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx2Fma()) return DotAvx2(a, b, n);
#endif
  double s0 = 0, s1 = 0;
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
  }
  if (i < n) s0 += a[i] * b[i];
  return s0 + s1;
}

}  // namespace orbitane
