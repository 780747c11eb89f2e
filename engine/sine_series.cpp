#include "engine/sine_series.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/cpu_features.h"
#include "engine/trig_reduction.h"

#ifdef ORBITANE_HAS_X86_VECTORS
#include <immintrin.h>
#endif

namespace orbitane {

namespace {

using trig::kInversePi;
using trig::kPi1;
using trig::kPi2;
using trig::kPi3;
using trig::kRoundingShift;

// sin r = r + r^3 P(r^2) on |r| <= pi/2: minimax coefficients, within one unit in the last
// place of the library's sine there (the tests check it).
constexpr double kS3 = -0.166666666666666657414808;
constexpr double kS5 = 0.00833333333333332974823815;
constexpr double kS7 = -0.000198412698412696162806809;
constexpr double kS9 = 2.75573192239198747630416e-06;
constexpr double kS11 = -2.50521083763502045810755e-08;
constexpr double kS13 = 1.60590430605664501629054e-10;
constexpr double kS15 = -7.64712219118158833288484e-13;
constexpr double kS17 = 2.81009972710863200091251e-15;
constexpr double kS19 = -7.97255955009037868891952e-18;

double SineOfReduced(double r) {
  const double s = r * r;
  double p = kS19;
  p = p * s + kS17;
  p = p * s + kS15;
  p = p * s + kS13;
  p = p * s + kS11;
  p = p * s + kS9;
  p = p * s + kS7;
  p = p * s + kS5;
  p = p * s + kS3;
  return r + (r * s) * p;
}

// sin x = (-1)^q sin(x - q pi) with q the integer nearest to x / pi; cos x = (-1)^(q+1)
// sin(x - (2q + 1) pi/2) with q the integer nearest to x / pi - 1/2. The halves of the
// parts of pi are exact, and so are the products of the first two with 2q + 1 below 2^27.
template <bool Cosine>
double Trig(double x) {
  const double shifted = (Cosine ? x * kInversePi - 0.5 : x * kInversePi) + kRoundingShift;
  const double q = shifted - kRoundingShift;
  const double n = Cosine ? 2.0 * q + 1.0 : q;
  const double f = Cosine ? 0.5 : 1.0;
  double r = x - n * (f * kPi1);
  r = r - n * (f * kPi2);
  r = r - n * (f * kPi3);
  const double sine = SineOfReduced(r);
  const bool odd = (std::bit_cast<uint64_t>(shifted) & 1) != 0;
  return odd != Cosine ? -sine : sine;
}

using Multipliers = std::array<const double*, SineSeries::kMaxArguments>;

// The phase of each term, plus its group's offset for the evaluation when the series has
// groups. A group's terms fill whole blocks of four, so that every four terms the vector
// sums take together belong to one group.
struct Phases {
  const double* b = nullptr;
  const int32_t* group = nullptr;  // group of each block of four terms; null: no groups
  const double* offset = nullptr;
};

template <int M>
double Angle(const Phases& phase, const Multipliers& k, const double* x, size_t j) {
  double angle = phase.group ? phase.b[j] + phase.offset[phase.group[j / 4]] : phase.b[j];
  for (int i = 0; i < M; ++i) angle = angle + k[i][j] * x[i];
  return angle;
}

template <int M, bool Cosine>
double SumScalar(const double* a, const Phases& b, const Multipliers& k, const double* x, size_t begin,
                 size_t end) {
  double sum = 0;
  for (size_t j = begin; j < end; ++j) sum += a[j] * Trig<Cosine>(Angle<M>(b, k, x, j));
  return sum;
}

#ifdef ORBITANE_HAS_X86_VECTORS

template <bool Cosine>
__attribute__((target("avx2,fma"))) inline __m256d TrigAvx2(__m256d x) {
  // Any q within one of the nearest integer keeps |r| within the polynomial's range, so the
  // fused forms may round the quotient differently from the scalar form.
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d inversePi = _mm256_set1_pd(kInversePi);
  const __m256d shifted = Cosine ? _mm256_add_pd(_mm256_fmadd_pd(x, inversePi, _mm256_set1_pd(-0.5)), shift)
                                 : _mm256_fmadd_pd(x, inversePi, shift);
  const __m256d q = _mm256_sub_pd(shifted, shift);
  __m256d n = q;
  double f = 1.0;
  if (Cosine) {
    n = _mm256_fmadd_pd(q, _mm256_set1_pd(2.0), _mm256_set1_pd(1.0));
    f = 0.5;
  }
  __m256d r = _mm256_fnmadd_pd(n, _mm256_set1_pd(f * kPi1), x);
  r = _mm256_fnmadd_pd(n, _mm256_set1_pd(f * kPi2), r);
  r = _mm256_fnmadd_pd(n, _mm256_set1_pd(f * kPi3), r);
  const __m256d s = _mm256_mul_pd(r, r);
  __m256d p = _mm256_set1_pd(kS19);
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS17));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS15));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS13));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS11));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS9));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS7));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS5));
  p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(kS3));
  const __m256d sine = _mm256_fmadd_pd(_mm256_mul_pd(r, s), p, r);
  // The parity of q in the lowest mantissa bit, moved to the sign bit.
  __m256i flip = _mm256_slli_epi64(_mm256_castpd_si256(shifted), 63);
  if (Cosine) flip = _mm256_xor_si256(flip, _mm256_set1_epi64x(static_cast<long long>(1ULL << 63)));
  return _mm256_xor_pd(sine, _mm256_castsi256_pd(flip));
}

template <int M>
__attribute__((target("avx2,fma"))) inline __m256d AngleAvx2(const Phases& b, const Multipliers& k,
                                                             const __m256d* x, size_t j) {
  __m256d angle = _mm256_loadu_pd(b.b + j);
  if (b.group) angle = _mm256_add_pd(angle, _mm256_set1_pd(b.offset[b.group[j / 4]]));  // one group a block
  for (int i = 0; i < M; ++i) angle = _mm256_add_pd(angle, _mm256_mul_pd(_mm256_loadu_pd(k[i] + j), x[i]));
  return angle;
}

// Ordered: the terms are added one after the other in their order, as the plain sums add
// them, so that a large sum (an unreduced planetary longitude) rounds as it always has; the
// adds overlap with the sine polynomials of the next terms but their chain sets the pace.
// Otherwise two four-lane partial sums, added at the end.
template <int M, bool Cosine, bool Ordered>
__attribute__((target("avx2,fma"))) double SumAvx2(const double* a, const Phases& b, const Multipliers& k,
                                                   const double* x, size_t n) {
  __m256d xs[SineSeries::kMaxArguments];
  for (int i = 0; i < M; ++i) xs[i] = _mm256_set1_pd(x[i]);
  double sum = 0;
  __m256d sum0 = _mm256_setzero_pd(), sum1 = _mm256_setzero_pd();
  alignas(32) double terms[8];
  size_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256d sine0 = TrigAvx2<Cosine>(AngleAvx2<M>(b, k, xs, j));
    const __m256d sine1 = TrigAvx2<Cosine>(AngleAvx2<M>(b, k, xs, j + 4));
    if (Ordered) {
      _mm256_store_pd(terms, _mm256_mul_pd(_mm256_loadu_pd(a + j), sine0));
      _mm256_store_pd(terms + 4, _mm256_mul_pd(_mm256_loadu_pd(a + j + 4), sine1));
      for (double term : terms) sum += term;
    } else {
      sum0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + j), sine0, sum0);
      sum1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + j + 4), sine1, sum1);
    }
  }
  for (; j + 4 <= n; j += 4) {
    const __m256d sine = TrigAvx2<Cosine>(AngleAvx2<M>(b, k, xs, j));
    if (Ordered) {
      _mm256_store_pd(terms, _mm256_mul_pd(_mm256_loadu_pd(a + j), sine));
      for (int i = 0; i < 4; ++i) sum += terms[i];
    } else {
      sum0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + j), sine, sum0);
    }
  }
  if (!Ordered) {
    _mm256_store_pd(terms, _mm256_add_pd(sum0, sum1));
    sum = (terms[0] + terms[1]) + (terms[2] + terms[3]);
  }
  for (; j < n; ++j) sum += a[j] * Trig<Cosine>(Angle<M>(b, k, x, j));
  return sum;
}

// An ordered sum whose partial sums all stay within the binade of its first term, as an
// unreduced longitude's do (thousands of radians, then terms below one): every addition
// then rounds to a multiple of that binade's unit u, so the plain sum is the first term plus
// every other term rounded to a multiple of u, and those roundings and their sum can be done
// in any order, exactly. False, with nothing summed, when a term lies exactly halfway
// between two multiples (the plain rounding would then depend on the partial sum) or when
// the partial sums could leave the binade: the terms are then added one after the other.
struct Binade {
  double first = 0;
  double unit = 0;   // u, the spacing of the doubles in the binade of `first`
  double magic = 0;  // adding and then subtracting it rounds a small value to a multiple of u
  double low = 0;    // the binade is [low, 2 low)
};

bool BinadeOf(double first, Binade& binade) {
  if (!(first > 0) || !std::isfinite(first)) return false;
  int e = 0;
  std::frexp(first, &e);  // first in [2^(e-1), 2^e)
  binade = {first, std::ldexp(1.0, e - 53), std::ldexp(1.5, e - 1), std::ldexp(1.0, e - 1)};
  return true;
}

// With the sum of |term| over the other terms: their roundings stayed within the binade of
// the magic number, and no partial sum can leave the binade of the first term.
bool StaysInBinade(const Binade& binade, double absoluteSum, size_t n) {
  const double reach = absoluteSum + static_cast<double>(n) * binade.unit;
  return reach < binade.low * 0x1p-2 && binade.first - reach >= binade.low && binade.first + reach < 2 * binade.low;
}

template <int M, bool Cosine>
__attribute__((target("avx2,fma"))) bool SumWithinBinadeAvx2(const double* a, const Phases& b, const Multipliers& k,
                                                             const double* x, size_t n, double& sum) {
  __m256d xs[SineSeries::kMaxArguments];
  for (int i = 0; i < M; ++i) xs[i] = _mm256_set1_pd(x[i]);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
  __m256d term = _mm256_mul_pd(_mm256_loadu_pd(a), TrigAvx2<Cosine>(AngleAvx2<M>(b, k, xs, 0)));
  alignas(32) double lanes[4];
  _mm256_store_pd(lanes, term);
  Binade binade;
  if (!BinadeOf(lanes[0], binade)) return false;
  term = _mm256_blend_pd(term, _mm256_setzero_pd(), 0x1);  // the first term is not rounded
  const __m256d magic = _mm256_set1_pd(binade.magic), half = _mm256_set1_pd(0.5 * binade.unit);
  __m256d rounded = _mm256_setzero_pd(), absolute = _mm256_setzero_pd(), ties = _mm256_setzero_pd();
  for (size_t j = 0;;) {
    const __m256d r = _mm256_sub_pd(_mm256_add_pd(term, magic), magic);
    ties = _mm256_or_pd(ties, _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(term, r), absMask), half, _CMP_EQ_OQ));
    rounded = _mm256_add_pd(rounded, r);
    absolute = _mm256_add_pd(absolute, _mm256_and_pd(term, absMask));
    j += 4;
    if (j >= n) break;
    term = _mm256_mul_pd(_mm256_loadu_pd(a + j), TrigAvx2<Cosine>(AngleAvx2<M>(b, k, xs, j)));
  }
  if (_mm256_movemask_pd(ties) != 0) return false;
  _mm256_store_pd(lanes, absolute);
  if (!StaysInBinade(binade, (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]), n)) return false;
  _mm256_store_pd(lanes, rounded);
  sum = binade.first + ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3]));
  return true;
}

// The same with eight lanes and thirty-two registers, where the processor has them: the
// constants stay in registers and half as many instructions go through the processor.
template <bool Cosine>
__attribute__((target("avx512f"))) inline __m512d TrigAvx512(__m512d x) {
  const __m512d shift = _mm512_set1_pd(kRoundingShift);
  const __m512d inversePi = _mm512_set1_pd(kInversePi);
  const __m512d shifted = Cosine ? _mm512_add_pd(_mm512_fmadd_pd(x, inversePi, _mm512_set1_pd(-0.5)), shift)
                                 : _mm512_fmadd_pd(x, inversePi, shift);
  const __m512d q = _mm512_sub_pd(shifted, shift);
  __m512d n = q;
  double f = 1.0;
  if (Cosine) {
    n = _mm512_fmadd_pd(q, _mm512_set1_pd(2.0), _mm512_set1_pd(1.0));
    f = 0.5;
  }
  __m512d r = _mm512_fnmadd_pd(n, _mm512_set1_pd(f * kPi1), x);
  r = _mm512_fnmadd_pd(n, _mm512_set1_pd(f * kPi2), r);
  r = _mm512_fnmadd_pd(n, _mm512_set1_pd(f * kPi3), r);
  const __m512d s = _mm512_mul_pd(r, r);
  __m512d p = _mm512_set1_pd(kS19);
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS17));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS15));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS13));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS11));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS9));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS7));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS5));
  p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(kS3));
  const __m512d sine = _mm512_fmadd_pd(_mm512_mul_pd(r, s), p, r);
  __m512i flip = _mm512_maskz_slli_epi64(0xFF, _mm512_castpd_si512(shifted), 63);
  if (Cosine) flip = _mm512_xor_si512(flip, _mm512_set1_epi64(static_cast<long long>(1ULL << 63)));
  return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(sine), flip));
}

template <int M>
__attribute__((target("avx512f"))) inline __m512d AngleAvx512(const Phases& b, const Multipliers& k,
                                                               const __m512d* x, size_t j, __mmask8 lanes) {
  __m512d angle = _mm512_maskz_loadu_pd(lanes, b.b + j);
  if (b.group) {
    // One group for each half: groups fill whole blocks of four.
    const double low = b.offset[b.group[j / 4]];
    const double high = lanes == 0xFF ? b.offset[b.group[j / 4 + 1]] : low;
    angle = _mm512_add_pd(angle, _mm512_mask_blend_pd(0xF0, _mm512_set1_pd(low), _mm512_set1_pd(high)));
  }
  for (int i = 0; i < M; ++i)
    angle = _mm512_add_pd(angle, _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, k[i] + j), x[i]));
  return angle;
}

// n is a whole number of four-term blocks; the last eight-lane step may hold only four.
template <int M, bool Cosine, bool Ordered>
__attribute__((target("avx512f"))) double SumAvx512(const double* a, const Phases& b, const Multipliers& k,
                                                     const double* x, size_t n) {
  __m512d xs[SineSeries::kMaxArguments];
  for (int i = 0; i < M; ++i) xs[i] = _mm512_set1_pd(x[i]);
  double sum = 0;
  __m512d sum0 = _mm512_setzero_pd(), sum1 = _mm512_setzero_pd();
  alignas(64) double terms[8];
  size_t j = 0;
  if (!Ordered) {
    for (; j + 16 <= n; j += 16) {
      const __m512d sine0 = TrigAvx512<Cosine>(AngleAvx512<M>(b, k, xs, j, 0xFF));
      const __m512d sine1 = TrigAvx512<Cosine>(AngleAvx512<M>(b, k, xs, j + 8, 0xFF));
      sum0 = _mm512_fmadd_pd(_mm512_loadu_pd(a + j), sine0, sum0);
      sum1 = _mm512_fmadd_pd(_mm512_loadu_pd(a + j + 8), sine1, sum1);
    }
  }
  for (; j < n; j += 8) {
    const __mmask8 lanes = j + 8 <= n ? 0xFF : 0x0F;
    const __m512d term = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanes, a + j),
                                       TrigAvx512<Cosine>(AngleAvx512<M>(b, k, xs, j, lanes)));
    if (Ordered) {
      _mm512_store_pd(terms, term);
      for (int i = 0; i < (lanes == 0xFF ? 8 : 4); ++i) sum += terms[i];
    } else {
      sum0 = _mm512_add_pd(sum0, term);
    }
  }
  if (!Ordered) {
    _mm512_store_pd(terms, _mm512_add_pd(sum0, sum1));
    sum = ((terms[0] + terms[1]) + (terms[2] + terms[3])) + ((terms[4] + terms[5]) + (terms[6] + terms[7]));
  }
  return sum;
}

template <int M, bool Cosine>
__attribute__((target("avx512f"))) bool SumWithinBinadeAvx512(const double* a, const Phases& b,
                                                              const Multipliers& k, const double* x, size_t n,
                                                              double& sum) {
  __m512d xs[SineSeries::kMaxArguments];
  for (int i = 0; i < M; ++i) xs[i] = _mm512_set1_pd(x[i]);
  __mmask8 lanesUsed = n >= 8 ? 0xFF : 0x0F;
  __m512d term = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanesUsed, a),
                               TrigAvx512<Cosine>(AngleAvx512<M>(b, k, xs, 0, lanesUsed)));
  alignas(64) double lanes[8];
  _mm512_store_pd(lanes, term);
  Binade binade;
  if (!BinadeOf(lanes[0], binade)) return false;
  term = _mm512_maskz_mov_pd(0xFE, term);  // the first term is not rounded
  const __m512d magic = _mm512_set1_pd(binade.magic), half = _mm512_set1_pd(0.5 * binade.unit);
  __m512d rounded = _mm512_setzero_pd(), absolute = _mm512_setzero_pd();
  __mmask8 ties = 0;
  for (size_t j = 0;;) {
    const __m512d r = _mm512_sub_pd(_mm512_add_pd(term, magic), magic);
    ties |= _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(term, r)), half, _CMP_EQ_OQ);
    rounded = _mm512_add_pd(rounded, r);
    absolute = _mm512_add_pd(absolute, _mm512_abs_pd(term));
    j += 8;
    if (j >= n) break;
    lanesUsed = j + 8 <= n ? 0xFF : 0x0F;
    term = _mm512_mul_pd(_mm512_maskz_loadu_pd(lanesUsed, a + j),
                         TrigAvx512<Cosine>(AngleAvx512<M>(b, k, xs, j, lanesUsed)));
  }
  if (ties != 0) return false;
  _mm512_store_pd(lanes, absolute);
  const double absoluteSum = ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
  if (!StaysInBinade(binade, absoluteSum, n)) return false;
  _mm512_store_pd(lanes, rounded);
  sum = binade.first + (((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7])));
  return true;
}

// The fused forms: each angle formed with fused multiply-adds, reduced by pi in two parts with
// fused multiply-adds (kFusedPi1, the double nearest to pi, times q is exact within the
// operation, and kFusedPi2 = pi - kFusedPi1 leaves an error of q times 3e-33), then a
// polynomial of degree 15 instead of 19, within two units in the last place of the library's
// sine (4.5e-16) with a quarter fewer multiplications; of degree 13, within 6e-14, for
// series of small amplitudes; of degree 9, within 4.7e-9, for a series' small terms, whose
// reduction leaves out kFusedPi2 (2e-10 more at most below kSmallTermAngleLimit). Minimax
// coefficients for the absolute error, tested in tests/engine_speed/sine_series_test.cpp.
constexpr double kFusedPi1 = 0x1.921fb54442d18p+1;
constexpr double kFusedPi2 = 0x1.1a62633145c07p-53;
constexpr double kF15[7] = {-1.66666666666658191964e-01, 8.33333333326337702407e-03, -1.98412698202190558973e-04,
                            2.75573160918664575509e-06,  -2.50518524066727675955e-08, 1.60473288746952184768e-10,
                            -7.36497782581642619723e-13};
constexpr double kF13[6] = {-1.66666666664041590584e-01, 8.33333331661571807825e-03, -1.98412660287218209094e-04,
                            2.75569029106741892379e-06,  -2.50285172180170197177e-08, 1.53882081541637886443e-10};
constexpr double kF9[4] = {-1.66666570965143423511e-01, 8.33301729176829167334e-03, -1.98066152144423223693e-04,
                           2.60005479337122713247e-06};

// The coefficients of sin(r) = r + r^3 (c0 + c1 r^2 + ...) for a fused form of that degree.
template <int Degree>
constexpr const double* FusedCoefficients() {
  static_assert(Degree == 15 || Degree == 13 || Degree == 9);
  if constexpr (Degree == 15) return kF15;
  else if constexpr (Degree == 13) return kF13;
  else return kF9;
}

template <bool Cosine, int Degree>
__attribute__((target("avx512f"), always_inline)) inline __m512d TrigFusedAvx512(__m512d x) {
  const __m512d shift = _mm512_set1_pd(kRoundingShift);
  const __m512d inversePi = _mm512_set1_pd(kInversePi);
  const __m512d shifted = Cosine ? _mm512_add_pd(_mm512_fmadd_pd(x, inversePi, _mm512_set1_pd(-0.5)), shift)
                                 : _mm512_fmadd_pd(x, inversePi, shift);
  const __m512d q = _mm512_sub_pd(shifted, shift);
  __m512d n = q;
  double f = 1.0;
  if (Cosine) {
    n = _mm512_fmadd_pd(q, _mm512_set1_pd(2.0), _mm512_set1_pd(1.0));
    f = 0.5;
  }
  __m512d r = _mm512_fnmadd_pd(n, _mm512_set1_pd(f * kFusedPi1), x);
  if constexpr (Degree != 9) r = _mm512_fnmadd_pd(n, _mm512_set1_pd(f * kFusedPi2), r);
  const __m512d s = _mm512_mul_pd(r, r);
  constexpr const double* c = FusedCoefficients<Degree>();
  constexpr int last = (Degree - 3) / 2;
  __m512d p = _mm512_set1_pd(c[last]);
  for (int i = last - 1; i >= 0; --i) p = _mm512_fmadd_pd(p, s, _mm512_set1_pd(c[i]));
  const __m512d sine = _mm512_fmadd_pd(_mm512_mul_pd(r, s), p, r);
  __m512i flip = _mm512_maskz_slli_epi64(0xFF, _mm512_castpd_si512(shifted), 63);
  if (Cosine) flip = _mm512_xor_si512(flip, _mm512_set1_epi64(static_cast<long long>(1ULL << 63)));
  return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(sine), flip));
}

template <int M>
__attribute__((target("avx512f"), always_inline)) inline __m512d AngleFusedAvx512(const Phases& b, const Multipliers& k,
                                                                    const __m512d* x, size_t j, __mmask8 lanes) {
  __m512d angle = _mm512_maskz_loadu_pd(lanes, b.b + j);
  if (b.group) {
    const double low = b.offset[b.group[j / 4]];
    const double high = lanes == 0xFF ? b.offset[b.group[j / 4 + 1]] : low;
    angle = _mm512_add_pd(angle, _mm512_mask_blend_pd(0xF0, _mm512_set1_pd(low), _mm512_set1_pd(high)));
  }
  for (int i = 0; i < M; ++i) angle = _mm512_fmadd_pd(_mm512_maskz_loadu_pd(lanes, k[i] + j), x[i], angle);
  return angle;
}

template <int M, bool Cosine, int Degree>
__attribute__((target("avx512f"))) double SumFusedAvx512(const double* a, const Phases& b, const Multipliers& k,
                                                          const double* x, size_t n) {
  __m512d xs[SineSeries::kMaxArguments];
  for (int i = 0; i < M; ++i) xs[i] = _mm512_set1_pd(x[i]);
  __m512d sum0 = _mm512_setzero_pd(), sum1 = _mm512_setzero_pd();
  size_t j = 0;
  for (; j + 16 <= n; j += 16) {
    const __m512d sine0 = TrigFusedAvx512<Cosine, Degree>(AngleFusedAvx512<M>(b, k, xs, j, 0xFF));
    const __m512d sine1 = TrigFusedAvx512<Cosine, Degree>(AngleFusedAvx512<M>(b, k, xs, j + 8, 0xFF));
    sum0 = _mm512_fmadd_pd(_mm512_loadu_pd(a + j), sine0, sum0);
    sum1 = _mm512_fmadd_pd(_mm512_loadu_pd(a + j + 8), sine1, sum1);
  }
  for (; j < n; j += 8) {
    const __mmask8 lanes = j + 8 <= n ? 0xFF : 0x0F;
    sum0 = _mm512_fmadd_pd(_mm512_maskz_loadu_pd(lanes, a + j),
                           TrigFusedAvx512<Cosine, Degree>(AngleFusedAvx512<M>(b, k, xs, j, lanes)), sum0);
  }
  alignas(64) double terms[8];
  _mm512_store_pd(terms, _mm512_add_pd(sum0, sum1));
  return ((terms[0] + terms[1]) + (terms[2] + terms[3])) + ((terms[4] + terms[5]) + (terms[6] + terms[7]));
}

template <bool Cosine, int Degree>
__attribute__((target("avx2,fma"), always_inline)) inline __m256d TrigFusedAvx2(__m256d x) {
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d inversePi = _mm256_set1_pd(kInversePi);
  const __m256d shifted = Cosine ? _mm256_add_pd(_mm256_fmadd_pd(x, inversePi, _mm256_set1_pd(-0.5)), shift)
                                 : _mm256_fmadd_pd(x, inversePi, shift);
  const __m256d q = _mm256_sub_pd(shifted, shift);
  __m256d n = q;
  double f = 1.0;
  if (Cosine) {
    n = _mm256_fmadd_pd(q, _mm256_set1_pd(2.0), _mm256_set1_pd(1.0));
    f = 0.5;
  }
  __m256d r = _mm256_fnmadd_pd(n, _mm256_set1_pd(f * kFusedPi1), x);
  if constexpr (Degree != 9) r = _mm256_fnmadd_pd(n, _mm256_set1_pd(f * kFusedPi2), r);
  const __m256d s = _mm256_mul_pd(r, r);
  constexpr const double* c = FusedCoefficients<Degree>();
  constexpr int last = (Degree - 3) / 2;
  __m256d p = _mm256_set1_pd(c[last]);
  for (int i = last - 1; i >= 0; --i) p = _mm256_fmadd_pd(p, s, _mm256_set1_pd(c[i]));
  const __m256d sine = _mm256_fmadd_pd(_mm256_mul_pd(r, s), p, r);
  __m256i flip = _mm256_slli_epi64(_mm256_castpd_si256(shifted), 63);
  if (Cosine) flip = _mm256_xor_si256(flip, _mm256_set1_epi64x(static_cast<long long>(1ULL << 63)));
  return _mm256_xor_pd(sine, _mm256_castsi256_pd(flip));
}

template <int M>
__attribute__((target("avx2,fma"), always_inline)) inline __m256d AngleFusedAvx2(const Phases& b, const Multipliers& k,
                                                                  const __m256d* x, size_t j) {
  __m256d angle = _mm256_loadu_pd(b.b + j);
  if (b.group) angle = _mm256_add_pd(angle, _mm256_set1_pd(b.offset[b.group[j / 4]]));
  for (int i = 0; i < M; ++i) angle = _mm256_fmadd_pd(_mm256_loadu_pd(k[i] + j), x[i], angle);
  return angle;
}

template <int M, bool Cosine, int Degree>
__attribute__((target("avx2,fma"))) double SumFusedAvx2(const double* a, const Phases& b, const Multipliers& k,
                                                        const double* x, size_t n) {
  __m256d xs[SineSeries::kMaxArguments];
  for (int i = 0; i < M; ++i) xs[i] = _mm256_set1_pd(x[i]);
  __m256d sum0 = _mm256_setzero_pd(), sum1 = _mm256_setzero_pd();
  size_t j = 0;
  for (; j + 8 <= n; j += 8) {
    const __m256d sine0 = TrigFusedAvx2<Cosine, Degree>(AngleFusedAvx2<M>(b, k, xs, j));
    const __m256d sine1 = TrigFusedAvx2<Cosine, Degree>(AngleFusedAvx2<M>(b, k, xs, j + 4));
    sum0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + j), sine0, sum0);
    sum1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + j + 4), sine1, sum1);
  }
  for (; j < n; j += 4)
    sum0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + j), TrigFusedAvx2<Cosine, Degree>(AngleFusedAvx2<M>(b, k, xs, j)), sum0);
  alignas(32) double terms[4];
  _mm256_store_pd(terms, _mm256_add_pd(sum0, sum1));
  return (terms[0] + terms[1]) + (terms[2] + terms[3]);
}

#endif

// The fused sum of `padded` terms with the polynomial of that degree; false without the
// vector units it needs.
template <int M, bool Cosine>
bool SumFused(int degree, const double* a, const Phases& b, const Multipliers& k, const double* x, size_t padded,
              double& sum) {
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx512()) {
    sum = degree == 9    ? SumFusedAvx512<M, Cosine, 9>(a, b, k, x, padded)
          : degree == 13 ? SumFusedAvx512<M, Cosine, 13>(a, b, k, x, padded)
                         : SumFusedAvx512<M, Cosine, 15>(a, b, k, x, padded);
    return true;
  }
  if (HasAvx2Fma()) {
    sum = degree == 9    ? SumFusedAvx2<M, Cosine, 9>(a, b, k, x, padded)
          : degree == 13 ? SumFusedAvx2<M, Cosine, 13>(a, b, k, x, padded)
                         : SumFusedAvx2<M, Cosine, 15>(a, b, k, x, padded);
    return true;
  }
#else
  (void)degree, (void)a, (void)b, (void)k, (void)x, (void)padded, (void)sum;
#endif
  return false;
}

// n terms, stored in arrays of `padded` entries (whole blocks, zero terms after the last).
// fusedDegree: 0 for the plain form, else the degree of the fused form's polynomial.
template <int M, bool Cosine>
double SumFast(bool ordered, int fusedDegree, const double* a, const Phases& b, const Multipliers& k, const double* x,
               size_t n, size_t padded) {
  if (padded == 0) return 0.0;  // nothing to load
  double sum = 0;
  if (fusedDegree != 0 && !ordered && SumFused<M, Cosine>(fusedDegree, a, b, k, x, padded, sum)) return sum;
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx512()) {
    if (!ordered) return SumAvx512<M, Cosine, false>(a, b, k, x, padded);
    if (SumWithinBinadeAvx512<M, Cosine>(a, b, k, x, padded, sum)) return sum;
    return SumAvx512<M, Cosine, true>(a, b, k, x, padded);
  }
  if (HasAvx2Fma()) {
    if (!ordered) return SumAvx2<M, Cosine, false>(a, b, k, x, padded);
    if (SumWithinBinadeAvx2<M, Cosine>(a, b, k, x, padded, sum)) return sum;
    return SumAvx2<M, Cosine, true>(a, b, k, x, padded);
  }
#endif
  return SumScalar<M, Cosine>(a, b, k, x, 0, n);
}

template <bool Cosine>
double SumFast(int m, bool ordered, int fusedDegree, const double* a, const Phases& b, const Multipliers& k,
               const double* x, size_t n, size_t padded) {
  switch (m) {
    case 1: return SumFast<1, Cosine>(ordered, fusedDegree, a, b, k, x, n, padded);
    case 2: return SumFast<2, Cosine>(ordered, fusedDegree, a, b, k, x, n, padded);
    case 3: return SumFast<3, Cosine>(ordered, fusedDegree, a, b, k, x, n, padded);
    case 4: return SumFast<4, Cosine>(ordered, fusedDegree, a, b, k, x, n, padded);
    default: return SumFast<5, Cosine>(ordered, fusedDegree, a, b, k, x, n, padded);
  }
}

}  // namespace

double FastSine(double x) { return Trig<false>(x); }
double FastCosine(double x) { return Trig<true>(x); }

SineSeries::SineSeries(int arguments, bool cosine, bool ordered, bool grouped, SineKernel kernel)
    : arguments_(std::clamp(arguments, 1, kMaxArguments)),
      cosine_(cosine),
      ordered_(ordered),
      grouped_(grouped),
      kernel_(kernel) {}

void SineSeries::Reserve(size_t terms) {
  const size_t padded = (terms + kBlock - 1) / kBlock * kBlock;
  amplitude_.reserve(padded);
  phase_.reserve(padded);
  for (int i = 0; i < arguments_; ++i) multiplier_[i].reserve(padded);
  if (grouped_) group_.reserve(padded / kGroupBlock);
}

void SineSeries::Add(double amplitude, double phase, const double* multipliers, int32_t group) {
  if (grouped_) {
    group = std::max(group, 0);
    // A new group starts a block: the last one is filled with zero terms.
    if (size_ > 0 && group != group_.back()) {
      const double zeros[kMaxArguments] = {};
      const int32_t last = group_.back();
      while (size_ % kGroupBlock != 0) AddTerm(0.0, 0.0, zeros, last);
    }
  }
  AddTerm(amplitude, phase, multipliers, group);
}

void SineSeries::AddTerm(double amplitude, double phase, const double* multipliers, int32_t group) {
  // The arrays grow by whole blocks of zero terms (amplitude 0 adds exactly nothing), so
  // that the sum runs over whole blocks without a remainder.
  if (size_ % kBlock == 0) {
    amplitude_.resize(size_ + kBlock, 0.0);
    phase_.resize(size_ + kBlock, 0.0);
    for (int i = 0; i < arguments_; ++i) multiplier_[i].resize(size_ + kBlock, 0.0);
    if (grouped_) group_.push_back(group);
  }
  amplitude_[size_] = amplitude;
  phase_[size_] = phase;
  maxPhase_ = std::max(maxPhase_, std::fabs(phase));
  for (int i = 0; i < arguments_; ++i) {
    multiplier_[i][size_] = multipliers[i];
    maxMultiplier_[i] = std::max(maxMultiplier_[i], std::fabs(multipliers[i]));
  }
  ++size_;
}

double SineSeries::Sum(const double* x, const double* offsets, double largestOffset) const {
  double bound = maxPhase_ + (grouped_ ? std::fabs(largestOffset) : 0.0);
  for (int i = 0; i < arguments_; ++i) bound += maxMultiplier_[i] * std::fabs(x[i]);
  // Beyond the range of the exact reduction (or for a NaN), the library's sine.
  if (!(bound < kFastSineLimit)) return SumWithLibrarySine(x, offsets);
  Multipliers k{multiplier_[0].data(), multiplier_[1].data(), multiplier_[2].data(), multiplier_[3].data(),
                multiplier_[4].data()};
  const double* a = amplitude_.data();
  Phases b{phase_.data(), grouped_ ? group_.data() : nullptr, offsets};
  const int degree = kernel_ == SineKernel::Plain ? 0 : kernel_ == SineKernel::FusedShort ? 13 : 15;
  auto sum = [&](int fusedDegree, size_t n, size_t padded) {
    return cosine_ ? SumFast<true>(arguments_, ordered_, fusedDegree, a, b, k, x, n, padded)
                   : SumFast<false>(arguments_, ordered_, fusedDegree, a, b, k, x, n, padded);
  };
  if (degree == 0 || ordered_ || smallFrom_ >= size_ || !(bound < kSmallTermAngleLimit))
    return sum(degree, size_, amplitude_.size());
  // The large terms, then the small ones (from a whole block on) with the short polynomial.
  const double large = sum(degree, smallFrom_, smallFrom_);
  a += smallFrom_;
  b.b += smallFrom_;
  if (b.group) b.group += smallFrom_ / kGroupBlock;
  for (int i = 0; i < arguments_; ++i) k[static_cast<size_t>(i)] += smallFrom_;
  return large + sum(9, size_ - smallFrom_, amplitude_.size() - smallFrom_);
}

void SineSeries::StartSmallTerms() {
  if (smallFrom_ != kNoSmallTerms) return;
  // The small terms start a block: the last one is filled with zero terms.
  const double zeros[kMaxArguments] = {};
  while (size_ % kBlock != 0) AddTerm(0.0, 0.0, zeros, grouped_ ? group_.back() : 0);
  smallFrom_ = size_;
}

double SineSeries::SumWithLibrarySine(const double* x, const double* offsets) const {
  double sum = 0;
  for (size_t j = 0; j < size_; ++j) {
    double angle = grouped_ ? phase_[j] + offsets[group_[j / kGroupBlock]] : phase_[j];
    for (int i = 0; i < arguments_; ++i) angle = angle + multiplier_[i][j] * x[i];
    sum += amplitude_[j] * (cosine_ ? std::cos(angle) : std::sin(angle));
  }
  return sum;
}

}  // namespace orbitane
