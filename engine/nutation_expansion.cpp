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
  const double halfLength = 0.5 * length;
  if (!prepared_ || halfLength != halfLength_) return false;
  const double centre = start + halfLength;
  // The parts of the fundamental arguments beyond the linear one at the centre, and their
  // rates, in radians (and per century).
  double higher[5], higherRate[5];
  const double c = centre, c2 = c * c, c3 = c2 * c;
  for (int i = 0; i < 5; ++i) {
    const double* p = polynomials_[i];
    higher[i] = (p[2] * c2 + p[3] * c3 + p[4] * c3 * c) * unit_;
    higherRate[i] = (2.0 * p[2] * c + 3.0 * p[3] * c2 + 4.0 * p[4] * c3) * unit_;
  }
  // Group j + 1 is luni-solar term j (group 0 is not used).
  const size_t terms = luniSolarTerms_;
  const size_t padded = multipliers_[0].size();
  thread_local std::vector<double> offsets, rates;
  offsets.resize(padded + 1);
  rates.resize(padded + 1);
  offsets[0] = rates[0] = 0;
  const double* k[5] = {multipliers_[0].data(), multipliers_[1].data(), multipliers_[2].data(),
                        multipliers_[3].data(), multipliers_[4].data()};
  SlowParts(k, higher, higherRate, terms, offsets.data() + 1, rates.data() + 1);
  thread_local std::vector<double> coefficients[kSeries];
  for (int s = 0; s < kSeries; ++s) {
    coefficients[s].resize(static_cast<size_t>(expansions_[s].Coefficients()));
    if (s < kGroupedSeries)
      expansions_[s].Expand(centre, coefficients[s].data(), offsets.data(), rates.data());
    else
      expansions_[s].Expand(centre, coefficients[s].data());
  }
  // The terms multiplied by t = centre + halfLength x join the others.
  std::vector<double>& psi = coefficients[kPsi];
  std::vector<double>& eps = coefficients[kEps];
  AddTimesLinear(coefficients[kPsiRate], centre, halfLength, psi);
  AddTimesLinear(coefficients[kEpsRate], centre, halfLength, eps);
  AddTimesLinear(coefficients[kPsiLinear], 1.0, 0.0, psi);
  AddTimesLinear(coefficients[kEpsLinear], 1.0, 0.0, eps);
  const size_t degrees = std::max(psi.size(), eps.size());
  psi.resize(degrees, 0.0);
  eps.resize(degrees, 0.0);
  // Both series (and a third of zeros: the values come in threes) at the epochs.
  const std::vector<double> series[3] = {psi, eps, {0.0}};
  ChebyshevFit fit;
  if (!fit.Assign(centre - halfLength, 2.0 * halfLength, 3, series)) return false;
  fit.EvaluateMany(t, count, values);
  return true;
}

}  // namespace orbitane
