/*
 * Computes weighted sums of the cosines and sines of many angles, and plain arrays of them, with
 * one argument reduction and two polynomial kernels per angle. CosSinSums turns its runtime m and
 * count into template arguments, then CosSinSumsOf picks the AVX-512, AVX2 or scalar loop through
 * HasAvx512 and HasAvx2Fma, so a test's LimitVectorWidth call changes the path from the next call
 * on. The vector sum loops zero every lane whose angle is at or beyond kFastSineLimit (or NaN),
 * and afterwards add those terms one by one through AddTerm, which hands them to the C library.
 * The value functions instead stop their AVX2 loop at the first block holding such an angle, and
 * finish every later term in scalar code from the index it returns.
 */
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
  // Written as a negated less-than so that NaN, which fails every comparison, goes to the C
  // library together with the infinities and the large angles.
  if (!(std::fabs(x) < kFastSineLimit)) {
    cosine = std::cos(x);
    sine = std::sin(x);
    return;
  }
  // Adding kRoundingShift leaves 2x/pi rounded to an integer in the lowest mantissa bits;
  // subtracting it again gives q as a double. For x = 2.0: 2x/pi = 1.273, so q = 1.
  const double shifted = x * kTwoOverPi + kRoundingShift;
  const double q = shifted - kRoundingShift;
  // q pi/2 is taken off in three steps, each on the remainder of the last, so that r keeps the
  // bits a single product would lose. For x = 2.0 this gives r = 2 - pi/2 = 0.4292.
  double r = x - q * (0.5 * kPi1);
  r = r - q * (0.5 * kPi2);
  r = r - q * (0.5 * kPi3);
  const double z = r * r;
  // Both kernels use z = r^2 in Horner form; r and 1 - z/2 are added last to keep their full
  // precision.
  const double s = r + (r * z) * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
  const double c = (1.0 - 0.5 * z) + (z * z) * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
  // The low two bits of shifted are q mod 4. For x = 2.0, k = 1: sine takes c = cos 0.4292 =
  // 0.9093 = sin 2, and cosine takes s = 0.4161, negated below to -0.4161 = cos 2.
  const uint64_t k = std::bit_cast<uint64_t>(shifted) & 3;
  sine = (k & 1) ? c : s;
  cosine = (k & 1) ? s : c;
  // The sine is negated for k = 2 and 3; (k + 1) & 2 is set for k = 1 and 2, the quadrants where
  // the cosine is negative.
  if (k & 2) sine = -sine;
  if ((k + 1) & 2) cosine = -cosine;
}

// The angle of term j, formed as a plain loop forms it: each product rounded before it is
// added (this file is compiled without contraction into fused multiply-adds).
template <int M>
double TermAngle(const double* phase, const double* const* k, const double* x, size_t j) {
  double angle = k[0][j] * x[0];
  // The phase is added after the first product has been rounded, so a null phase gives exactly
  // k[0][j] x[0], and every vector loop forms its angles in this same order.
  if (phase) angle = phase[j] + angle;
  for (int i = 1; i < M; ++i) angle = angle + k[i][j] * x[i];
  return angle;
}

// Adds term j to all K sums. A null weight array adds nothing. Used for the whole scalar path and
// for the vector paths' leftover terms and out-of-range lanes.
template <int M, int K>
void AddTerm(const double* phase, const double* const* k, const double* x, const CosSinWeights* weights,
             double* sums, size_t j) {
  double c, s;
  CosSinScalar(TermAngle<M>(phase, k, x, j), c, s);
  for (int w = 0; w < K; ++w) {
    if (weights[w].cosine) sums[w] += weights[w].cosine[j] * c;
    if (weights[w].sine) sums[w] += weights[w].sine[j] * s;
  }
}

#ifdef ORBITANE_HAS_X86_VECTORS

// Cosine and sine of four angles, each below kFastSineLimit in size.
__attribute__((target("avx2,fma"))) inline void CosSinVector(__m256d v, __m256d& cosine, __m256d& sine) {
  const __m256i signBit = _mm256_set1_epi64x(static_cast<long long>(1ULL << 63));
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d one = _mm256_set1_pd(1.0);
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
  const __m256d c = _mm256_fmadd_pd(_mm256_mul_pd(z, z), pc, _mm256_fnmadd_pd(_mm256_set1_pd(0.5), z, one));
  // q mod 4 sits in the two lowest mantissa bits of `shifted`.
  const __m256i bits = _mm256_castpd_si256(shifted);
  // Shifting left by 63 moves bit 0 (q odd) into the sign bit, which is the only bit blendv reads
  // when it swaps the sine and cosine kernels.
  const __m256d swap = _mm256_castsi256_pd(_mm256_slli_epi64(bits, 63));
  // Bit 1 of q moved to the sign bit: XOR with it negates the sine for k = 2 and 3.
  const __m256d sineSign = _mm256_castsi256_pd(_mm256_and_si256(_mm256_slli_epi64(bits, 62), signBit));
  const __m256i bitsPlusOne = _mm256_add_epi64(bits, _mm256_set1_epi64x(1));
  // The same bit of q + 1 negates the cosine for k = 1 and 2. A carry out of bit 1 lands in higher
  // bits that the shift by 62 discards.
  const __m256d cosineSign = _mm256_castsi256_pd(_mm256_and_si256(_mm256_slli_epi64(bitsPlusOne, 62), signBit));
  sine = _mm256_xor_pd(_mm256_blendv_pd(s, c, swap), sineSign);
  cosine = _mm256_xor_pd(_mm256_blendv_pd(c, s, swap), cosineSign);
}

// All ones in the lanes whose angle is within the fast reduction's range (not for NaN).
__attribute__((target("avx2,fma"))) inline __m256d FastRangeMask(__m256d v) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  // The sign bit is cleared for the absolute value. The ordered compare is false for NaN, so a NaN
  // lane counts as out of range.
  return _mm256_cmp_pd(_mm256_and_pd(v, absMask), _mm256_set1_pd(kFastSineLimit), _CMP_LT_OQ);
}

template <int M, int K>
__attribute__((target("avx2,fma"))) void CosSinSumsAvx2(const double* phase, const double* const* k, const double* x,
                                                        size_t n, const CosSinWeights* weights, double* sums) {
  __m256d xs[M];
  for (int i = 0; i < M; ++i) xs[i] = _mm256_set1_pd(x[i]);
  __m256d acc[K];
  for (int w = 0; w < K; ++w) acc[w] = _mm256_setzero_pd();
  double rest[K] = {};
  const double* wc[K];
  const double* ws[K];
  for (int w = 0; w < K; ++w) {
    wc[w] = weights[w].cosine;
    ws[w] = weights[w].sine;
  }
  bool anyOut = false;
  size_t j = 0;
  // Each step covers four terms, and each accumulator lane collects every fourth term. The last n
  // mod 4 terms are left to the scalar loop below.
  for (; j + 4 <= n; j += 4) {
    __m256d angle = _mm256_mul_pd(_mm256_loadu_pd(k[0] + j), xs[0]);
    if (phase) angle = _mm256_add_pd(_mm256_loadu_pd(phase + j), angle);
#pragma GCC unroll 5
    for (int i = 1; i < M; ++i) angle = _mm256_add_pd(angle, _mm256_mul_pd(_mm256_loadu_pd(k[i] + j), xs[i]));
    // Lanes out of the fast range count as zero here and are added from the library below:
    // no call in this loop, so that the partial sums stay in registers.
    const __m256d inRange = FastRangeMask(angle);
    const bool someOut = _mm256_movemask_pd(inRange) != 0xF;
    // Out-of-range lanes enter the kernel as zero, so the reduction never meets a huge value, and
    // their results are masked off just below.
    if (someOut) angle = _mm256_and_pd(angle, inRange);
    __m256d c, s;
    CosSinVector(angle, c, s);
    if (someOut) {
      c = _mm256_and_pd(c, inRange);
      s = _mm256_and_pd(s, inRange);
      anyOut = true;
    }
    // Unrolled, so that the partial sums stay in registers.
#pragma GCC unroll 4
    for (int w = 0; w < K; ++w) {
      // A null weight array is skipped for the whole call, since wc and ws are fixed before the
      // loop.
      if (wc[w]) acc[w] = _mm256_fmadd_pd(_mm256_loadu_pd(wc[w] + j), c, acc[w]);
      if (ws[w]) acc[w] = _mm256_fmadd_pd(_mm256_loadu_pd(ws[w] + j), s, acc[w]);
    }
  }
  // blocks is the number of terms the vector steps covered.
  const size_t blocks = j;
  for (; j < n; ++j) AddTerm<M, K>(phase, k, x, weights, rest, j);
  if (anyOut) {
    for (size_t t = 0; t < blocks; ++t)
      if (!(std::fabs(TermAngle<M>(phase, k, x, t)) < kFastSineLimit)) AddTerm<M, K>(phase, k, x, weights, rest, t);
  }
  for (int w = 0; w < K; ++w) {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, acc[w]);
    // Lanes are combined pairwise, then the scalar remainder is added.
    sums[w] = ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + rest[w];
  }
}

// The same with eight lanes and thirty-two registers, where the processor has them. A last
// step of fewer than eight terms loads only those (masked lanes read nothing).
__attribute__((target("avx512f"))) inline void CosSinVector512(__m512d v, __m512d& cosine, __m512d& sine) {
  const __m512i signBit = _mm512_set1_epi64(static_cast<long long>(1ULL << 63));
  const __m512d shift = _mm512_set1_pd(kRoundingShift);
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d shifted = _mm512_fmadd_pd(v, _mm512_set1_pd(kTwoOverPi), shift);
  const __m512d q = _mm512_sub_pd(shifted, shift);
  __m512d r = _mm512_fnmadd_pd(q, _mm512_set1_pd(0.5 * kPi1), v);
  r = _mm512_fnmadd_pd(q, _mm512_set1_pd(0.5 * kPi2), r);
  r = _mm512_fnmadd_pd(q, _mm512_set1_pd(0.5 * kPi3), r);
  const __m512d z = _mm512_mul_pd(r, r);
  __m512d ps = _mm512_fmadd_pd(_mm512_set1_pd(kS6), z, _mm512_set1_pd(kS5));
  ps = _mm512_fmadd_pd(ps, z, _mm512_set1_pd(kS4));
  ps = _mm512_fmadd_pd(ps, z, _mm512_set1_pd(kS3));
  ps = _mm512_fmadd_pd(ps, z, _mm512_set1_pd(kS2));
  ps = _mm512_fmadd_pd(ps, z, _mm512_set1_pd(kS1));
  const __m512d s = _mm512_fmadd_pd(_mm512_mul_pd(r, z), ps, r);
  __m512d pc = _mm512_fmadd_pd(_mm512_set1_pd(kC6), z, _mm512_set1_pd(kC5));
  pc = _mm512_fmadd_pd(pc, z, _mm512_set1_pd(kC4));
  pc = _mm512_fmadd_pd(pc, z, _mm512_set1_pd(kC3));
  pc = _mm512_fmadd_pd(pc, z, _mm512_set1_pd(kC2));
  pc = _mm512_fmadd_pd(pc, z, _mm512_set1_pd(kC1));
  const __m512d c = _mm512_fmadd_pd(_mm512_mul_pd(z, z), pc, _mm512_fnmadd_pd(_mm512_set1_pd(0.5), z, one));
  const __m512i bits = _mm512_castpd_si512(shifted);
  // Bit 0 of q selects the lanes whose sine and cosine kernels swap.
  const __mmask8 swap = _mm512_test_epi64_mask(bits, _mm512_set1_epi64(1));
  // Bit 1 of q, and of q + 1 below, moved to the sign bit, as in the AVX2 form: sine negated for k
  // = 2 and 3, cosine for k = 1 and 2.
  const __m512i sineSign = _mm512_and_si512(_mm512_maskz_slli_epi64(0xFF, bits, 62), signBit);
  const __m512i bitsPlusOne = _mm512_add_epi64(bits, _mm512_set1_epi64(1));
  const __m512i cosineSign = _mm512_and_si512(_mm512_maskz_slli_epi64(0xFF, bitsPlusOne, 62), signBit);
  sine = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(_mm512_mask_blend_pd(swap, s, c)), sineSign));
  cosine = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(_mm512_mask_blend_pd(swap, c, s)), cosineSign));
}

__attribute__((target("avx512f"))) inline __mmask8 FastRangeMask512(__m512d v) {
  // The ordered compare leaves NaN lanes out of the mask.
  return _mm512_cmp_pd_mask(_mm512_abs_pd(v), _mm512_set1_pd(kFastSineLimit), _CMP_LT_OQ);
}

__attribute__((target("avx512f"))) inline __mmask8 FirstLanes(size_t count) {
  // The mask of the first count lanes: count 3 gives 0b111, and 8 or more gives all eight.
  return count >= 8 ? __mmask8(0xFF) : __mmask8((1u << count) - 1);
}

template <int M, int K>
__attribute__((target("avx512f"))) void CosSinSumsAvx512(const double* phase, const double* const* k,
                                                          const double* x, size_t n, const CosSinWeights* weights,
                                                          double* sums) {
  __m512d xs[M];
  for (int i = 0; i < M; ++i) xs[i] = _mm512_set1_pd(x[i]);
  // A missing weight array is read with no lane (zeros), from an array of the same length,
  // so that every partial sum is updated the same way and stays in a register.
  __m512d acc[K];
  const double* wc[K];
  const double* ws[K];
  __mmask8 cosinePresent[K], sinePresent[K];
  for (int w = 0; w < K; ++w) {
    acc[w] = _mm512_setzero_pd();
    wc[w] = weights[w].cosine ? weights[w].cosine : k[0];
    ws[w] = weights[w].sine ? weights[w].sine : k[0];
    cosinePresent[w] = weights[w].cosine ? 0xFF : 0;
    sinePresent[w] = weights[w].sine ? 0xFF : 0;
  }
  bool anyOut = false;
  // Every term is covered here: the last step loads only the n - j remaining lanes, and the lanes
  // it does not load hold zero angles and zero weights.
  for (size_t j = 0; j < n; j += 8) {
    const __mmask8 lanes = FirstLanes(n - j);
    __m512d angle = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, k[0] + j), xs[0]);
    if (phase) angle = _mm512_add_pd(_mm512_maskz_loadu_pd(lanes, phase + j), angle);
#pragma GCC unroll 5
    for (int i = 1; i < M; ++i)
      angle = _mm512_add_pd(angle, _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, k[i] + j), xs[i]));
    // Lanes out of the fast range count as zero here and are added from the library below.
    const __mmask8 inRange = FastRangeMask512(angle);
    // Only the loaded lanes are checked. An unloaded lane has angle 0, always in range, and its
    // weight of 0 cancels its cosine of 1.
    if ((inRange & lanes) != lanes) {
      anyOut = true;
      angle = _mm512_maskz_mov_pd(inRange, angle);
    }
    __m512d c, s;
    CosSinVector512(angle, c, s);
    // Masked every step, not only when a lane fell out, which keeps the loop free of a branch on
    // the results.
    c = _mm512_maskz_mov_pd(inRange, c);
    s = _mm512_maskz_mov_pd(inRange, s);
#pragma GCC unroll 4
    for (int w = 0; w < K; ++w) {
      acc[w] = _mm512_fmadd_pd(_mm512_maskz_loadu_pd(lanes & cosinePresent[w], wc[w] + j), c, acc[w]);
      acc[w] = _mm512_fmadd_pd(_mm512_maskz_loadu_pd(lanes & sinePresent[w], ws[w] + j), s, acc[w]);
    }
  }
  double rest[K] = {};
  if (anyOut) {
    // The vector loop covered all n terms, so every term is checked again, with the same angle
    // order as the loop.
    for (size_t t = 0; t < n; ++t)
      if (!(std::fabs(TermAngle<M>(phase, k, x, t)) < kFastSineLimit)) AddTerm<M, K>(phase, k, x, weights, rest, t);
  }
  for (int w = 0; w < K; ++w) {
    alignas(64) double lanes[8];
    _mm512_store_pd(lanes, acc[w]);
    // Eight lanes summed as a tree of pairs, then the scalar remainder added.
    sums[w] = (((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]))) +
              rest[w];
  }
}

#endif

template <int M, int K>
void CosSinSumsScalar(const double* phase, const double* const* k, const double* x, size_t n,
                      const CosSinWeights* weights, double* sums) {
  for (int w = 0; w < K; ++w) sums[w] = 0;
  for (size_t j = 0; j < n; ++j) AddTerm<M, K>(phase, k, x, weights, sums, j);
}

template <int M, int K>
void CosSinSumsOf(const double* phase, const double* const* k, const double* x, size_t n,
                  const CosSinWeights* weights, double* sums) {
#ifdef ORBITANE_HAS_X86_VECTORS
  // AVX-512 is tried first. HasAvx2Fma is also true on processors that have AVX-512, unless the
  // limit was lowered.
  if (HasAvx512()) return CosSinSumsAvx512<M, K>(phase, k, x, n, weights, sums);
  if (HasAvx2Fma()) return CosSinSumsAvx2<M, K>(phase, k, x, n, weights, sums);
#endif
  CosSinSumsScalar<M, K>(phase, k, x, n, weights, sums);
}

template <int M>
void CosSinSumsWith(int count, const double* phase, const double* const* k, const double* x, size_t n,
                    const CosSinWeights* weights, double* sums) {
  // Counts other than 1 to 3 take the four-sum instantiation.
  switch (count) {
    case 1: return CosSinSumsOf<M, 1>(phase, k, x, n, weights, sums);
    case 2: return CosSinSumsOf<M, 2>(phase, k, x, n, weights, sums);
    case 3: return CosSinSumsOf<M, 3>(phase, k, x, n, weights, sums);
    default: return CosSinSumsOf<M, 4>(phase, k, x, n, weights, sums);
  }
}

#ifdef ORBITANE_HAS_X86_VECTORS
// Returns how many leading terms it stored. It stops before the first block of four that holds an
// angle out of the fast range or NaN, so the caller's scalar loop restarts exactly there.
__attribute__((target("avx2,fma"))) size_t CosSinValuesAvx2(const double* phase, const double* frequency, double x,
                                                             size_t n, double* cosines, double* sines) {
  const __m256d vx = _mm256_set1_pd(x);
  const __m256d limit = _mm256_set1_pd(kFastSineLimit);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m256d angle = _mm256_add_pd(_mm256_loadu_pd(phase + j), _mm256_mul_pd(_mm256_loadu_pd(frequency + j), vx));
    // NaN compares false: such a block goes to the scalar form too.
    if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(angle, absMask), limit, _CMP_LT_OQ)) != 0xf) break;
    __m256d c, s;
    CosSinVector(angle, c, s);
    _mm256_storeu_pd(cosines + j, c);
    _mm256_storeu_pd(sines + j, s);
  }
  return j;
}

// The same as CosSinValuesAvx2, with each term's phase offset and rate looked up through its group
// index. It stops under the same rule and returns the index to resume from.
__attribute__((target("avx2,fma"))) size_t CosSinGroupedValuesAvx2(const double* phase, const double* frequency,
                                                                    double x, const int32_t* group,
                                                                    const double* offsets, const double* rates,
                                                                    double scale, size_t n, double* cosines,
                                                                    double* sines, double* rateCosines,
                                                                    double* rateSines) {
  const __m256d vx = _mm256_set1_pd(x);
  const __m256d vscale = _mm256_set1_pd(scale);
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d limit = _mm256_set1_pd(kFastSineLimit);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  size_t j = 0;
  for (; j + 4 <= n; j += 4) {
    // The groups' values loaded one by one: measured, two gathers a step cost more than
    // eight loads.
    const int32_t* gp = group + j;
    // _mm256_set_pd takes its lanes highest first, so gp[0] lands in lane 0.
    const __m256d offset = _mm256_set_pd(offsets[gp[3]], offsets[gp[2]], offsets[gp[1]], offsets[gp[0]]);
    // The offset is added to the phase before the frequency product, in the order the scalar loop
    // uses.
    const __m256d start = _mm256_add_pd(_mm256_loadu_pd(phase + j), offset);
    const __m256d angle = _mm256_add_pd(start, _mm256_mul_pd(_mm256_loadu_pd(frequency + j), vx));
    if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_and_pd(angle, absMask), limit, _CMP_LT_OQ)) != 0xf) break;
    __m256d c, s;
    CosSinVector(angle, c, s);
    _mm256_storeu_pd(cosines + j, c);
    _mm256_storeu_pd(sines + j, s);
    // The rate is multiplied by scale before the cosine and sine, as in the scalar form.
    const __m256d f = _mm256_mul_pd(_mm256_set_pd(rates[gp[3]], rates[gp[2]], rates[gp[1]], rates[gp[0]]), vscale);
    _mm256_storeu_pd(rateCosines + j, _mm256_mul_pd(f, c));
    // XOR with -0.0 flips the sign of f, giving -f sin a_j without a separate subtraction.
    _mm256_storeu_pd(rateSines + j, _mm256_mul_pd(_mm256_xor_pd(f, sign), s));
  }
  return j;
}
#endif

}  // namespace

void CosSinGroupedValues(const double* phase, const double* frequency, double x, const int32_t* group,
                         const double* offsets, const double* rates, double scale, size_t n, double* cosines,
                         double* sines, double* rateCosines, double* rateSines) {
  size_t j = 0;
#ifdef ORBITANE_HAS_X86_VECTORS
  // Without AVX2 and FMA, j stays 0 and the scalar loop computes every term.
  if (HasAvx2Fma())
    j = CosSinGroupedValuesAvx2(phase, frequency, x, group, offsets, rates, scale, n, cosines, sines, rateCosines,
                                rateSines);
#endif
  for (; j < n; ++j) {
    const auto g = static_cast<size_t>(group[j]);
    // Parenthesized as in the vector form, so both paths give the same angle.
    CosSinScalar((phase[j] + offsets[g]) + frequency[j] * x, cosines[j], sines[j]);
    const double f = rates[g] * scale;
    rateCosines[j] = f * cosines[j];
    rateSines[j] = -f * sines[j];
  }
}

void CosSinValues(const double* phase, const double* frequency, double x, size_t n, double* cosines,
                  double* sines) {
  size_t j = 0;
#ifdef ORBITANE_HAS_X86_VECTORS
  // The AVX2 loop returns the first index it left undone, and the loop below starts from there.
  if (HasAvx2Fma()) j = CosSinValuesAvx2(phase, frequency, x, n, cosines, sines);
#endif
  for (; j < n; ++j) CosSinScalar(phase[j] + frequency[j] * x, cosines[j], sines[j]);
}

void CosSinSums(int m, const double* phase, const double* const* multipliers, const double* x, size_t n,
                const CosSinWeights* weights, int count, double* sums) {
  // Values of m other than 1 to 4 take the five-multiplier instantiation.
  switch (m) {
    case 1: return CosSinSumsWith<1>(count, phase, multipliers, x, n, weights, sums);
    case 2: return CosSinSumsWith<2>(count, phase, multipliers, x, n, weights, sums);
    case 3: return CosSinSumsWith<3>(count, phase, multipliers, x, n, weights, sums);
    case 4: return CosSinSumsWith<4>(count, phase, multipliers, x, n, weights, sums);
    default: return CosSinSumsWith<5>(count, phase, multipliers, x, n, weights, sums);
  }
}

}  // namespace orbitane
