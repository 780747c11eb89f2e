#include "engine/sine_expansion.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/cosine_sine.h"
#include "engine/cpu_features.h"

#ifdef ORBITANE_HAS_X86_VECTORS
#include <immintrin.h>
#endif

namespace orbitane {

void BesselJ(double x, int n, double* values) {
  if (!(x > 0)) {
    std::fill(values, values + n + 1, 0.0);
    values[0] = 1.0;
    return;
  }
  // Start well above both n and x, where J falls off faster than any error of the start.
  const int start = 2 * ((std::max(n, static_cast<int>(x)) + 20 + static_cast<int>(std::sqrt(40.0 * x))) / 2);
  const double twoOverX = 2.0 / x;
  double next = 0.0;        // f_{k+1}
  double current = 1e-300;  // f_k
  double evenSum = 0.0;     // f_k over even k >= 2 seen so far
  for (int k = start; k >= 1; --k) {
    if (k <= n) values[k] = current;
    if (k % 2 == 0) evenSum += current;
    const double previous = (k * twoOverX) * current - next;
    next = current;
    current = previous;
    // Keep the recurrence in range: everything kept so far is scaled alike (values far
    // above the largest then underflow to zero, which they are to double precision).
    if (std::fabs(current) > 1e250) {
      current *= 1e-250;
      next *= 1e-250;
      evenSum *= 1e-250;
      for (int i = k; i <= n; ++i) values[i] *= 1e-250;
    }
  }
  values[0] = current;
  const double norm = current + 2.0 * evenSum;
  for (int i = 0; i <= n; ++i) values[i] /= norm;
}

struct SineSeriesExpansion::Term {
  double amplitude, phase, frequency;
  int32_t group;
  int degree;
  size_t besselOffset;
};

bool SineSeriesExpansion::Prepare(const SineSeries& series, double halfLength, double tolerance,
                                  double roundingTolerance, const SineSeries* more) {
  *this = SineSeriesExpansion();
  if (series.Arguments() != 1 || !(halfLength > 0) || !(tolerance > 0)) return false;
  if (more && (more->Arguments() != 1 || more->IsCosine() != series.IsCosine() ||
               more->IsGrouped() != series.IsGrouped()))
    return false;

  // Kept by the thread from one preparation to the next: their memory is touched once.
  thread_local std::vector<Term> terms;
  thread_local LargeBuffer bessel;  // each term's J_0 .. J_degree(|b|)
  thread_local size_t besselRoom = 0;
  terms.clear();
  terms.reserve(series.Size() + (more ? more->Size() : 0));
  // Coefficients are at most 2 |A| |J_n(b)| <= 2 |A| (b/2)^n / n!: that bound gives the
  // highest degree to compute for each term (the values themselves then the last one to
  // keep), and the room the values need.
  size_t room = 0;
  for (const SineSeries* part : {&series, more}) {
    if (!part) continue;
    const double* amplitude = part->AmplitudeData();
    const double* phase = part->PhaseData();
    const double* frequency = part->MultiplierData(0);
    for (size_t i = 0; i < part->Size(); ++i) {
      if (amplitude[i] == 0.0) continue;
      const double b = std::fabs(frequency[i] * halfLength);
      int top = 0;
      for (double bound = 2.0 * std::fabs(amplitude[i]); bound >= tolerance && top <= kMostDegree; ++top)
        bound *= 0.5 * b / (top + 1);
      if (top > kMostDegree) return false;
      terms.push_back({amplitude[i], phase[i], frequency[i], part->IsGrouped() ? part->GroupOf(i) : 0, top, 0});
      room += static_cast<size_t>(top) + 1;
    }
  }
  if (besselRoom < room) {
    // Not kept: every value is written before it is read.
    bessel = AllocateLargeBuffer(room);
    if (!bessel) {
      besselRoom = 0;
      return false;
    }
    besselRoom = room;
  }
  size_t used = 0;
  for (Term& t : terms) {
    // Computed in place after the kept values, then cut to the degree kept.
    double* jn = bessel.get() + used;
    BesselJ(std::fabs(t.frequency * halfLength), t.degree, jn);
    while (t.degree > 0 && 2.0 * std::fabs(t.amplitude * jn[t.degree]) < tolerance) --t.degree;
    t.besselOffset = used;
    used += static_cast<size_t>(t.degree) + 1;
  }
  // A term goes to the single-precision part when rounding its weights there (each by its
  // own error, the Chebyshev polynomials and the sines bounded by 1) moves its sum by less
  // than roundingTolerance. The companions add a rate times the half-length to that, at
  // most 2e-5 of it.
  std::vector<const Term*> exact, rounded;
  for (const Term& t : terms) {
    const double* jn = bessel.get() + t.besselOffset;
    double error = 0.0;
    for (int n = 0; n <= t.degree && error < roundingTolerance; ++n) {
      const double w = (n == 0 ? 1.0 : 2.0) * t.amplitude * jn[n];
      error += std::fabs(static_cast<double>(static_cast<float>(w)) - w);
    }
    (error < roundingTolerance ? rounded : exact).push_back(&t);
  }
  cosine_ = series.IsCosine();
  grouped_ = series.IsGrouped();
  // Both parts' weights in one buffer (the single-precision ones after the others): one
  // table of whole pages rather than two that might each fall short of one.
  auto weightsOf = [](const std::vector<const Term*>& part) {
    size_t count = 0;
    for (const Term* t : part) count += static_cast<size_t>(t->degree) + 1;
    return count;
  };
  const size_t exactWeights = weightsOf(exact), roundedWeights = weightsOf(rounded);
  weights_ = AllocateLargeBuffer(exactWeights + (roundedWeights + 1) / 2);
  if (!weights_) {
    *this = SineSeriesExpansion();
    return false;
  }
  exact_.Build(exact, bessel.get(), cosine_, grouped_, weights_.get());
  rounded_.Build(rounded, bessel.get(), cosine_, grouped_, reinterpret_cast<float*>(weights_.get() + exactWeights));
  halfLength_ = halfLength;
  prepared_ = true;
  return true;
}

template <typename W>
void SineSeriesExpansion::Part::Build(const std::vector<const Term*>& terms, const double* bessel, bool cosine,
                                      bool grouped, W* out) {
  weights = out;
  if (terms.empty()) return;
  // The terms by degree, highest first (a stable counting sort), and the place of each
  // column: the first `terms` terms have a weight for degree n.
  int degree = 0;
  for (const Term* t : terms) degree = std::max(degree, t->degree);
  std::vector<size_t> atLeast(static_cast<size_t>(degree) + 2, 0);  // terms of degree >= n
  for (const Term* t : terms) ++atLeast[static_cast<size_t>(t->degree)];
  for (int n = degree - 1; n >= 0; --n) atLeast[static_cast<size_t>(n)] += atLeast[static_cast<size_t>(n) + 1];
  std::vector<size_t> order(terms.size());
  {
    std::vector<size_t> next(static_cast<size_t>(degree) + 1);
    for (int n = 0; n <= degree; ++n) next[static_cast<size_t>(n)] = atLeast[static_cast<size_t>(n) + 1];
    for (size_t i = 0; i < terms.size(); ++i) order[next[static_cast<size_t>(terms[i]->degree)]++] = i;
  }
  columns.resize(static_cast<size_t>(degree) + 1);
  size_t offset = 0;
  for (int n = 0; n <= degree; ++n) {
    columns[static_cast<size_t>(n)] = {offset, atLeast[static_cast<size_t>(n)]};
    offset += atLeast[static_cast<size_t>(n)];
  }
  // Every place is written below (each column holds one weight for each of its terms).
  phase.resize(terms.size());
  frequency.resize(terms.size());
  if (grouped) group.resize(terms.size());
  // A sine term: A eps_n (-1)^(n/2) J_n(b) sin(phi) for even n, A 2 (-1)^((n-1)/2) J_n(b)
  // cos(phi) for odd n; a cosine term: cos(phi), then -sin(phi). J_n(-b) = (-1)^n J_n(b).
  double scale[kMostDegree + 1];
  for (int n = 0; n <= degree; ++n)
    scale[n] = (n == 0 ? 1.0 : 2.0) * ((n / 2) % 2 == 0 ? 1.0 : -1.0) * (n % 2 == 1 && cosine ? -1.0 : 1.0);
  for (size_t rank = 0; rank < order.size(); ++rank) {
    const Term& t = *terms[order[rank]];
    phase[rank] = t.phase;
    frequency[rank] = t.frequency;
    if (grouped) group[rank] = t.group;
    const double* jn = bessel + t.besselOffset;
    for (int n = 0; n <= t.degree; ++n) {
      const double sign = n % 2 == 1 && t.frequency < 0 ? -1.0 : 1.0;
      out[columns[static_cast<size_t>(n)].offset + rank] = static_cast<W>(scale[n] * sign * t.amplitude * jn[n]);
    }
  }
}

namespace {

// The plain dot product, for processors without AVX2 (four sums side by side).
template <typename W>
double Dot(const W* w, const double* v, size_t n) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += w[i] * v[i];
    s1 += w[i + 1] * v[i + 1];
    s2 += w[i + 2] * v[i + 2];
    s3 += w[i + 3] * v[i + 3];
  }
  for (; i < n; ++i) s0 += w[i] * v[i];
  return (s0 + s1) + (s2 + s3);
}

// The coefficients are dot products of the columns of weights with the sines or cosines of
// the terms' phases (and, for a grouped series, with its companions). Columns of one parity
// take the same vectors: summed side by side, four columns (three with three vectors) at a
// time, each value of a vector is loaded once for all of them. The terms are sorted by
// degree, so the columns of a group share their first terms: each stretch of terms is summed
// for the columns that have it.
#ifdef ORBITANE_HAS_X86_VECTORS
__attribute__((target("avx2,fma"))) inline __m256d LoadWeights(const double* w) { return _mm256_loadu_pd(w); }
__attribute__((target("avx2,fma"))) inline __m256d LoadWeights(const float* w) {
  return _mm256_cvtps_pd(_mm_loadu_ps(w));
}

template <int kColumns, int kVectors, int kUnroll, typename W>
__attribute__((target("avx2,fma"))) void ColumnSumsAvx2(const W* const* w, const double* const* v,
                                                        size_t begin, size_t end,
                                                        std::array<double, SineSeriesExpansion::kMostVectors>* out) {
  __m256d acc[kUnroll][kColumns][kVectors];
#pragma GCC unroll 16
  for (int u = 0; u < kUnroll; ++u)
#pragma GCC unroll 16
    for (int c = 0; c < kColumns; ++c)
#pragma GCC unroll 16
      for (int j = 0; j < kVectors; ++j) acc[u][c][j] = _mm256_setzero_pd();
  size_t i = begin;
  for (; i + 4 * kUnroll <= end; i += 4 * kUnroll) {
#pragma GCC unroll 16
    for (int u = 0; u < kUnroll; ++u) {
      __m256d x[kVectors];
#pragma GCC unroll 16
      for (int j = 0; j < kVectors; ++j) x[j] = _mm256_loadu_pd(v[j] + i + 4 * u);
#pragma GCC unroll 16
      for (int c = 0; c < kColumns; ++c) {
        const __m256d weight = LoadWeights(w[c] + i + 4 * u);
#pragma GCC unroll 16
        for (int j = 0; j < kVectors; ++j) acc[u][c][j] = _mm256_fmadd_pd(weight, x[j], acc[u][c][j]);
      }
    }
  }
#pragma GCC unroll 16
  for (int c = 0; c < kColumns; ++c)
#pragma GCC unroll 16
    for (int j = 0; j < kVectors; ++j) {
      __m256d sum = acc[0][c][j];
#pragma GCC unroll 16
      for (int u = 1; u < kUnroll; ++u) sum = _mm256_add_pd(sum, acc[u][c][j]);
      alignas(32) double lanes[4];
      _mm256_store_pd(lanes, sum);
      double total = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
      for (size_t k = i; k < end; ++k) total += w[c][k] * v[j][k];
      out[c][j] += total;
    }
}
#endif

template <int kColumns, int kVectors, typename W>
void ColumnSums(const W* const* w, const double* const* v, size_t begin, size_t end,
                std::array<double, SineSeriesExpansion::kMostVectors>* out) {
#ifdef ORBITANE_HAS_X86_VECTORS
  if (HasAvx2Fma()) {
    // At least eight sums side by side, so that no chain of additions waits on its last step.
    constexpr int kUnroll = kColumns * kVectors >= 8 ? 1 : 2;
    return ColumnSumsAvx2<kColumns, kVectors, kUnroll, W>(w, v, begin, end, out);
  }
#endif
  for (int c = 0; c < kColumns; ++c)
    for (int j = 0; j < kVectors; ++j) out[c][j] += Dot(w[c] + begin, v[j] + begin, end - begin);
}

// Every column's sums with its parity's vectors (vectors[parity][j], j < kVectors) added to
// out[k][j].
template <int kVectors, typename W>
void AllColumnSums(const std::vector<SineSeriesExpansion::Column>& columns, const W* weights,
                   const double* const (&vectors)[2][SineSeriesExpansion::kMostVectors],
                   std::array<double, SineSeriesExpansion::kMostVectors>* out) {
  // Columns side by side, their sums and the vectors within the sixteen registers.
  constexpr int kGroup = kVectors == 4 ? 3 : 4;
  for (size_t parity = 0; parity < 2; ++parity) {
    const double* const* v = vectors[parity];
    for (size_t first = parity; first < columns.size(); first += 2 * kGroup) {
      // The group's columns, first, first + 2, ...: column c has the first terms[c] terms.
      int count = 0;
      const W* w[kGroup];
      size_t terms[kGroup + 1];
      for (size_t k = first; k < columns.size() && count < kGroup; k += 2, ++count) {
        w[count] = weights + columns[k].offset;
        terms[count] = columns[k].terms;
      }
      terms[count] = 0;
      // Columns 2 apart in out: a stretch of terms is summed into consecutive rows of a
      // scratch, then copied to the columns' rows (every column is in one group).
      std::array<double, SineSeriesExpansion::kMostVectors> sums[kGroup] = {};
      for (int have = count; have >= 1; --have) {
        const size_t begin = terms[have], end = terms[have - 1];
        if (begin >= end) continue;
        switch (have) {
          case 1: ColumnSums<1, kVectors, W>(w, v, begin, end, sums); break;
          case 2: ColumnSums<2, kVectors, W>(w, v, begin, end, sums); break;
          case 3: ColumnSums<3, kVectors, W>(w, v, begin, end, sums); break;
          default: ColumnSums<kGroup, kVectors, W>(w, v, begin, end, sums); break;
        }
      }
      for (int c = 0; c < count; ++c)
        for (int j = 0; j < kVectors; ++j) out[first + 2 * static_cast<size_t>(c)][j] += sums[c][j];
    }
  }
}

}  // namespace

void SineSeriesExpansion::Expand(double centre, double* coefficients, const double* offsets, const double* rates,
                                 const double* curvatures) const {
  Expand(1, &centre, &coefficients, &offsets, &rates, &curvatures);
}

void SineSeriesExpansion::Expand(int intervals, const double* centres, double* const* coefficients,
                                 const double* const* offsets, const double* const* rates,
                                 const double* const* curvatures) const {
  const size_t count = static_cast<size_t>(Coefficients());
  const size_t each = static_cast<size_t>(intervals);
  for (size_t i = 0; i < each; ++i) std::fill(coefficients[i], coefficients[i] + count, 0.0);
  if (!prepared_ || intervals < 1 || intervals > kMostIntervals) return;
  const bool grouped = grouped_ && offsets[0] != nullptr && rates[0] != nullptr;
  const bool bends = grouped && curvatures[0] != nullptr;
  if (bends && intervals > 1) {
    // With both companions the intervals' vectors and sums outgrow the registers: one pass
    // an interval.
    for (size_t i = 0; i < each; ++i)
      Expand(1, centres + i, coefficients + i, offsets + i, rates + i, curvatures + i);
    return;
  }
  // The vectors of each interval: the series' own, then its companions.
  const size_t kinds = grouped ? (bends ? 3 : 2) : 1;
  thread_local std::vector<std::array<double, kMostVectors>> sums;
  const size_t columns = static_cast<size_t>(Degree()) + 1;
  sums.assign(columns, {});
  SumPart<double>(exact_, intervals, centres, grouped ? offsets : nullptr, grouped ? rates : nullptr,
                  bends ? curvatures : nullptr, sums.data());
  SumPart<float>(rounded_, intervals, centres, grouped ? offsets : nullptr, grouped ? rates : nullptr,
                 bends ? curvatures : nullptr, sums.data());
  // The change of the groups' parts over the interval, f1 x + f2 x^2 to the first order
  // (f1 the rate times r, f2 half the second derivative times r^2), multiplies the
  // derivative of each term with respect to its angle: the companions' sums, multiplied
  // here by x and x^2 (x T0 = T1, x Tn = (Tn+1 + Tn-1) / 2).
  thread_local std::vector<double> d1, d2, d2x;
  const size_t degree = columns - 1;
  for (size_t i = 0; i < each; ++i) {
    const size_t first = i * kinds;
    for (size_t k = 0; k < columns; ++k) coefficients[i][k] = sums[k][first];
    if (!grouped) continue;
    d1.assign(degree + 2, 0.0);
    for (size_t k = 0; k < columns; ++k) d1[k] = sums[k][first + 1];
    AddTimesLinear(d1.data(), degree + 1, 0.0, 1.0, coefficients[i]);
    if (!bends) continue;
    d2.assign(degree + 2, 0.0);
    for (size_t k = 0; k < columns; ++k) d2[k] = sums[k][first + 2];
    d2x.assign(degree + 2, 0.0);
    AddTimesLinear(d2.data(), degree + 1, 0.0, 1.0, d2x.data());
    AddTimesLinear(d2x.data(), degree + 2, 0.0, 1.0, coefficients[i]);
  }
}

template <typename W>
void SineSeriesExpansion::SumPart(const Part& part, int intervals, const double* centres,
                                  const double* const* offsets, const double* const* rates,
                                  const double* const* curvatures,
                                  std::array<double, kMostVectors>* sums) const {
  const size_t n = part.phase.size();
  if (n == 0) return;
  const size_t each = static_cast<size_t>(intervals);
  const bool grouped = offsets != nullptr;
  const size_t kinds = grouped ? (curvatures != nullptr ? 3 : 2) : 1;
  // The sine and cosine of every term's phase at each centre, taken by each coefficient.
  thread_local std::vector<double> cosines, sines, companions;
  // Grown, never shrunk: the series of a theory take turns, and a vector shrunk then grown
  // again would be zeroed each time (every value is written before it is read).
  auto room = [](std::vector<double>& v, size_t size) {
    if (v.size() < size) v.resize(size);
  };
  room(cosines, n * each);
  room(sines, n * each);
  if (grouped) room(companions, 2 * (kinds - 1) * n * each);
  // Interval i's series and companions at i * kinds + kind.
  const double* vectors[2][kMostVectors] = {};
  for (size_t i = 0; i < each; ++i) {
    double* cos = cosines.data() + i * n;
    double* sin = sines.data() + i * n;
    // Even degrees take the sines of a sine series (the cosines of a cosine series), odd
    // ones the other function.
    vectors[0][i * kinds] = cosine_ ? cos : sin;
    vectors[1][i * kinds] = cosine_ ? sin : cos;
    if (!grouped) {
      CosSinValues(part.phase.data(), part.frequency.data(), centres[i], n, cos, sin);
      continue;
    }
    // A companion's weights are the series' own with the other function of the phase, times
    // the groups' rate or curvature (engine/sine_expansion.h): a cosine series for a sine
    // series, -sine for a cosine series. The angles, their cosines and sines, and the rate's
    // companions are made in one pass (f cos and -f sin: the even and odd degrees' of a
    // sine series, the odd and even ones' of a cosine series).
    double* rateCos = companions.data() + (i * (kinds - 1) * 2) * n;
    double* rateSin = rateCos + n;
    CosSinGroupedValues(part.phase.data(), part.frequency.data(), centres[i], part.group.data(), offsets[i], rates[i],
                        halfLength_, n, cos, sin, rateCos, rateSin);
    vectors[0][i * kinds + 1] = cosine_ ? rateSin : rateCos;
    vectors[1][i * kinds + 1] = cosine_ ? rateCos : rateSin;
    for (size_t k = 2; k < kinds; ++k) {
      const double* perGroup = curvatures[i];
      const double scale = halfLength_ * halfLength_;
      double* even = companions.data() + ((i * (kinds - 1) + (k - 1)) * 2) * n;
      double* odd = even + n;
      for (size_t j = 0; j < n; ++j) {
        const double f = perGroup[part.group[j]] * scale;
        even[j] = cosine_ ? -f * sin[j] : f * cos[j];
        odd[j] = cosine_ ? f * cos[j] : -f * sin[j];
      }
      vectors[0][i * kinds + k] = even;
      vectors[1][i * kinds + k] = odd;
    }
  }
  const W* weights = part.template Weights<W>();
  // Each weight loaded once for every interval and companion.
  switch (kinds * each) {
    case 1: AllColumnSums<1>(part.columns, weights, vectors, sums); break;
    case 2: AllColumnSums<2>(part.columns, weights, vectors, sums); break;
    case 3: AllColumnSums<3>(part.columns, weights, vectors, sums); break;
    default: AllColumnSums<4>(part.columns, weights, vectors, sums); break;
  }
}

double RoundingToleranceOf(double tolerance, int power) { return 20.0 * tolerance / std::pow(30.0, power); }

int IntervalsFor(double length, double longest) {
  const double parts = std::ceil(length / longest * (1.0 - 1e-9));
  return parts >= SineSeriesExpansion::kMostIntervals ? SineSeriesExpansion::kMostIntervals
                                                      : std::max(1, static_cast<int>(parts));
}

void AddTimesLinear(const double* series, size_t size, double a, double b, double* out) {
  for (size_t k = 0; k < size; ++k) {
    if (a != 0) out[k] += a * series[k];
    if (b == 0) continue;
    if (k == 0) {
      out[1] += b * series[0];
    } else {
      out[k + 1] += 0.5 * b * series[k];
      out[k - 1] += 0.5 * b * series[k];
    }
  }
}

void AddTimesLinear(const std::vector<double>& series, double a, double b, std::vector<double>& out) {
  out.resize(std::max(out.size(), series.size() + 1), 0.0);
  AddTimesLinear(series.data(), series.size(), a, b, out.data());
}

void SumOverPowers(const std::vector<double>* byPower, int count, double centre, double r, std::vector<double>& sum) {
  thread_local std::vector<double> next;
  sum.clear();
  for (int a = count - 1; a >= 0; --a) {
    const std::vector<double>& power = byPower[a];
    // sum = power + t sum.
    next.assign(std::max(power.size(), sum.size() + 1), 0.0);
    AddTimesLinear(sum.data(), sum.size(), centre, r, next.data());
    for (size_t k = 0; k < power.size(); ++k) next[k] += power[k];
    sum.swap(next);
  }
}

void PolynomialArguments::Build(const SineSeries& series, const double (*arguments)[5], int count) {
  *this = PolynomialArguments();
  if (series.Arguments() != count || series.IsGrouped()) return;
  linear = SineSeries(1, series.IsCosine(), false, true);
  const double* amplitude = series.AmplitudeData();
  const double* phase = series.PhaseData();
  for (size_t j = 0; j < series.Size(); ++j) {
    double b = phase[j], c = 0, h[3] = {};
    for (int i = 0; i < count; ++i) {
      const double k = series.MultiplierData(i)[j];
      b += k * arguments[i][0];
      c += k * arguments[i][1];
      for (int p = 0; p < 3; ++p) h[p] += k * arguments[i][p + 2];
    }
    const auto group = static_cast<int32_t>(higher[0].size());
    for (int p = 0; p < 3; ++p) higher[static_cast<size_t>(p)].push_back(h[p]);
    linear.Add(amplitude[j], b, &c, group);
  }
}

void PolynomialArguments::AddExpansion(const SineSeriesExpansion& e, int intervals, const double* centres,
                                       std::vector<double>* const* into) const {
  constexpr int kMost = SineSeriesExpansion::kMostIntervals;
  if (intervals < 1 || intervals > kMost) return;
  thread_local std::vector<double> offsets[kMost], rates[kMost], curvatures[kMost], sums[kMost];
  const double *offset[kMost], *rate[kMost], *curvature[kMost];
  double* out[kMost];
  for (int i = 0; i < intervals; ++i) {
    PartsAt(centres[i], offsets[i], rates[i], curvatures[i]);
    offset[i] = offsets[i].data();
    rate[i] = rates[i].data();
    curvature[i] = curvatures[i].data();
    sums[i].resize(static_cast<size_t>(e.Coefficients()));
    out[i] = sums[i].data();
  }
  e.Expand(intervals, centres, out, offset, rate, curvature);
  for (int i = 0; i < intervals; ++i) {
    std::vector<double>& sum = *into[i];
    if (sum.size() < sums[i].size()) sum.resize(sums[i].size(), 0.0);
    for (size_t k = 0; k < sums[i].size(); ++k) sum[k] += sums[i][k];
  }
}

void PolynomialArguments::PartsAt(double t, std::vector<double>& offsets, std::vector<double>& rates,
                                  std::vector<double>& curvatures) const {
  const size_t n = higher[0].size();
  offsets.resize(n);
  rates.resize(n);
  curvatures.resize(n);
  for (size_t g = 0; g < n; ++g) {
    const double h2 = higher[0][g], h3 = higher[1][g], h4 = higher[2][g];
    offsets[g] = t * t * (h2 + t * (h3 + t * h4));
    rates[g] = t * (2.0 * h2 + t * (3.0 * h3 + t * 4.0 * h4));
    curvatures[g] = h2 + t * (3.0 * h3 + t * 6.0 * h4);
  }
}

}  // namespace orbitane
