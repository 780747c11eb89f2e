#include "engine/nutation_expansion.h"

#include <algorithm>
#include <cmath>

#include "engine/chebyshev_fit.h"

namespace orbitane {

namespace {

enum Series { kPsi = 0, kPsiRate = 1, kEps = 2, kEpsRate = 3, kPsiLinear = 4, kEpsLinear = 5 };

// offsets[j] = sum_i k[i][j] a[i] and rates[j] = sum_i k[i][j] b[i] over the five
// arguments, for j < n rounded up to whole blocks of four (the arrays are padded so far).
void SlowParts(const double* const* k, const double* a, const double* b, size_t n, double* offsets,
               double* rates) {
  for (size_t j = 0; j < n; j += 4) {
    double o[4] = {}, r[4] = {};
    for (int i = 0; i < 5; ++i)
      for (int l = 0; l < 4; ++l) {
        o[l] += k[i][j + l] * a[i];
        r[l] += k[i][j + l] * b[i];
      }
    for (int l = 0; l < 4; ++l) {
      offsets[j + l] = o[l];
      rates[j + l] = r[l];
    }
  }
}

}  // namespace

NutationExpansion::NutationExpansion(const double (&polynomials)[5][5], double unit) : unit_(unit) {
  for (int i = 0; i < 5; ++i)
    for (int n = 0; n < 5; ++n) polynomials_[i][n] = polynomials[i][n];
  for (int s = 0; s < kSeries; ++s) series_[s] = SineSeries(1, false, false, s < kGroupedSeries);
}

void NutationExpansion::Add(int series, double u, double v, double phase, double frequency, int32_t group) {
  // u sin a + v cos a = R sin(a + delta), R = hypot(u, v), delta = atan2(v, u).
  if (u == 0 && v == 0) return;
  series_[series].Add(std::hypot(u, v), phase + std::atan2(v, u), &frequency, group);
}

void NutationExpansion::AddLuniSolar(const double multipliers[5], const Weights& constant, const Weights& rate) {
  prepared_ = false;
  double phase = 0, frequency = 0;
  for (int i = 0; i < 5; ++i) {
    multipliers_[i].resize(luniSolarTerms_);  // without the padding of a Prepare
    multipliers_[i].push_back(multipliers[i]);
    phase += multipliers[i] * polynomials_[i][0];
    frequency += multipliers[i] * polynomials_[i][1];
  }
  phase *= unit_;
  frequency *= unit_;
  const auto group = static_cast<int32_t>(++luniSolarTerms_);
  Add(kPsi, constant.psiSin, constant.psiCos, phase, frequency, group);
  Add(kPsiRate, rate.psiSin, rate.psiCos, phase, frequency, group);
  Add(kEps, constant.epsSin, constant.epsCos, phase, frequency, group);
  Add(kEpsRate, rate.epsSin, rate.epsCos, phase, frequency, group);
}

void NutationExpansion::AddLinear(double phase, double frequency, const Weights& constant) {
  prepared_ = false;
  Add(kPsiLinear, constant.psiSin, constant.psiCos, phase, frequency, 0);
  Add(kEpsLinear, constant.epsSin, constant.epsCos, phase, frequency, 0);
}

bool NutationExpansion::Prepare(double halfLength, double tolerance) {
  prepared_ = false;
  for (int s = 0; s < kSeries; ++s)
    if (!expansions_[s].Prepare(series_[s], halfLength, tolerance)) return false;
  // Zero terms up to a whole block of four for SlowParts.
  for (std::vector<double>& k : multipliers_) k.resize((luniSolarTerms_ + 3) / 4 * 4, 0.0);
  halfLength_ = halfLength;
  prepared_ = true;

  return true;
}

bool NutationExpansion::AtNodes(double start, double length, const double* t, int count, double* values) const {
  // The block in intervals of the length prepared, expanded in one pass.
  const int parts = static_cast<int>(std::lround(length / (2.0 * halfLength_)));
  if (!prepared_ || parts < 1 || parts > SineSeriesExpansion::kMostIntervals ||
      std::fabs(length - 2.0 * halfLength_ * parts) > 1e-9 * length)
    return false;
  const double halfLength = halfLength_;
  constexpr int kMost = SineSeriesExpansion::kMostIntervals;
  // Group j + 1 is luni-solar term j (group 0 is not used).
  const size_t terms = luniSolarTerms_;
  const size_t padded = multipliers_[0].size();
  thread_local std::vector<double> offsets[kMost], rates[kMost];
  double centres[kMost];
  const double *offset[kMost], *rate[kMost], *none[kMost] = {};
  for (int i = 0; i < parts; ++i) {
    const double centre = start + (2 * i + 1) * halfLength;
    centres[i] = centre;
    // The parts of the fundamental arguments beyond the linear one at the centre, and their
    // rates, in radians (and per century).
    double higher[5], higherRate[5];
    const double c = centre, c2 = c * c, c3 = c2 * c;
    for (int a = 0; a < 5; ++a) {
      const double* p = polynomials_[a];
      higher[a] = (p[2] * c2 + p[3] * c3 + p[4] * c3 * c) * unit_;
      higherRate[a] = (2.0 * p[2] * c + 3.0 * p[3] * c2 + 4.0 * p[4] * c3) * unit_;
    }
    offsets[i].resize(padded + 1);
    rates[i].resize(padded + 1);
    offsets[i][0] = rates[i][0] = 0;
    const double* k[5] = {multipliers_[0].data(), multipliers_[1].data(), multipliers_[2].data(),
                          multipliers_[3].data(), multipliers_[4].data()};
    SlowParts(k, higher, higherRate, terms, offsets[i].data() + 1, rates[i].data() + 1);
    offset[i] = offsets[i].data();
    rate[i] = rates[i].data();
  }
  thread_local std::vector<double> coefficients[kMost][kSeries];
  double* out[kMost];
  for (int s = 0; s < kSeries; ++s) {
    for (int i = 0; i < parts; ++i) {
      coefficients[i][s].resize(static_cast<size_t>(expansions_[s].Coefficients()));
      out[i] = coefficients[i][s].data();
    }
    const bool grouped = s < kGroupedSeries;
    expansions_[s].Expand(parts, centres, out, grouped ? offset : none, grouped ? rate : none, none);
  }
  ChebyshevFit fits[kMost];
  for (int i = 0; i < parts; ++i) {
    // The terms multiplied by t = centre + halfLength x join the others.
    std::vector<double>& psi = coefficients[i][kPsi];
    std::vector<double>& eps = coefficients[i][kEps];
    AddTimesLinear(coefficients[i][kPsiRate], centres[i], halfLength, psi);
    AddTimesLinear(coefficients[i][kEpsRate], centres[i], halfLength, eps);
    AddTimesLinear(coefficients[i][kPsiLinear], 1.0, 0.0, psi);
    AddTimesLinear(coefficients[i][kEpsLinear], 1.0, 0.0, eps);
    const size_t degrees = std::max(psi.size(), eps.size());
    psi.resize(degrees, 0.0);
    eps.resize(degrees, 0.0);
    // Both series (and a third of zeros: the values come in threes) at the epochs.
    const std::vector<double> series[3] = {psi, eps, {0.0}};
    if (!fits[i].Assign(centres[i] - halfLength, 2.0 * halfLength, 3, series)) return false;
  }
  ChebyshevFit::EvaluateMany(fits, parts, t, count, values);
  return true;
}

}  // namespace orbitane
