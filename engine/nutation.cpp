#include "engine/nutation.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/chebyshev_cache.h"
#include "engine/chebyshev_spans.h"
#include "engine/nutation_expansion.h"
#include "engine/nutation_sums.h"
#include "engine/nutation_tables.h"

namespace orbitane {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kArcsecond = kPi / 648000.0;
constexpr double kDegree = kPi / 180.0;
constexpr double kArcsecondsPerTurn = 1296000.0;
constexpr double kArcsecondsPerRadian = 206264.80624709636;
constexpr double kTenthMicroarcsecond = 1e-7 * kArcsecond;
constexpr double kDaysPerCentury = 36525.0;

struct Wanted {
  bool longitude;
  bool obliquity;
};

double RoundToSingle(double value) { return static_cast<double>(static_cast<float>(value)); }

// Degrees plus an arcsecond polynomial (t^1..t^4), reduced to one turn, in radians.
double Argument(double degrees, double c1, double c2, double c3, double c4, double T) {
  const double arcseconds = degrees * 3600.0 + T * (c1 + T * (c2 + T * (c3 + T * c4)));
  return std::fmod(arcseconds, kArcsecondsPerTurn) * kArcsecond;
}

// l, l', F, D, Omega of the IAU 1980 theory (models 2 and 5): degrees, then arcseconds per
// century to the powers 1 to 4.
constexpr double kArguments1980[5][5] = {
    {134.96341138, 1717915923.4728, 32.3893, 0.051651, -0.0002447},
    {357.52910918, 129596581.0474, -0.5529, 0.000147, 0},
    {93.27209932, 1739527263.0983, -12.2505, -0.001021, 0.00000417},
    {297.8502042, 1602961601.4603, -5.8681, 0.006595, -0.00003184},
    {125.04455504, -6962890.2656, 7.4742, 0.007702, -0.00005939},
};

void Arguments1980(double T, double out[5]) {
  for (int i = 0; i < 5; ++i) {
    const double* c = kArguments1980[i];
    out[i] = Argument(c[0], c[1], c[2], c[3], c[4], T);
  }
}

// An arcsecond polynomial whose coefficients are first rounded to single precision.
double SingleArgument(float c0, float c1, float c2, float c3, float c4, double T) {
  const double arcseconds = double(c0) + T * (double(c1) + T * (double(c2) + T * (double(c3) + T * double(c4))));
  return std::fmod(arcseconds, kArcsecondsPerTurn) * kArcsecond;
}

// l, l', F, D, Omega of IAU 2000A, single-precision coefficients (models 4 and 6):
// arcseconds, and arcseconds per century to the powers 1 to 4.
constexpr float kArguments2000A[5][5] = {
    {485868.249036f, 1717915923.2178f, 31.8792f, 0.051635f, -0.0002447f},
    {1287104.79305f, 129596581.0481f, -0.5532f, 0.000136f, -0.00001149f},
    {335779.526232f, 1739527262.8478f, -12.7512f, -0.001037f, 0.00000417f},
    {1072260.70369f, 1602961601.2090f, -6.3706f, 0.006593f, -0.00003169f},
    {450160.398036f, -6962890.5431f, 7.4722f, 0.007702f, -0.00005939f},
};

void Arguments2000A(double T, double out[5]) {
  for (int i = 0; i < 5; ++i) {
    const float* c = kArguments2000A[i];
    out[i] = SingleArgument(c[0], c[1], c[2], c[3], c[4], T);
  }
}

// D, M, M', F, Omega of IAU 1980 as tabulated by Meeus (model 3): degrees and degrees per
// century to the powers 1 and 2, then the divisor of T^3.
constexpr double kArgumentsMeeus[5][4] = {
    {297.85036, 445267.11148, -0.0019142, 189474.0},
    {357.52772, 35999.05034, -0.0001603, -300000.0},
    {134.96298, 477198.867398, 0.0086972, 56250.0},
    {93.27191, 483202.017538, -0.0036825, 327270.0},
    {125.04452, -1934.136261, 0.0020708, 450000.0},
};

void ArgumentsMeeus(double T, double out[5]) {
  for (int i = 0; i < 5; ++i) {
    const double* c = kArgumentsMeeus[i];
    out[i] = std::fmod(c[0] + c[1] * T + c[2] * T * T + T * T * T / c[3], 360.0) * kDegree;
  }
}

NutationAngles FiveTerms(double T, Wanted wanted) {
  auto turns = [](double x) { return (x - std::floor(x)) * kTwoPi; };
  const double om = turns(0.347346 - 5.372447 * T);
  const double f = turns(0.259089 + 1342.227826 * T);
  const double d = turns(0.827362 + 1236.853087 * T);
  const double m = turns(0.993133 + 99.997306 * T);
  NutationAngles n;
  if (wanted.longitude) {
    n.longitude = (-17.20 * std::sin(om) - 1.319 * std::sin(2 * (f - d + om)) - 0.227 * std::sin(2 * (f + om)) +
                   0.206 * std::sin(2 * om) + 0.143 * std::sin(m)) /
                  kArcsecondsPerRadian;
  }
  if (wanted.obliquity) {
    n.obliquity = (9.203 * std::cos(om) + 0.574 * std::cos(2 * (f - d + om)) + 0.098 * std::cos(2 * (f + om)) -
                   0.090 * std::cos(2 * om)) /
                  kArcsecondsPerRadian;
  }
  return n;
}

// Models 2 and 3: sums in arcseconds of (A + 0.0001 B T) sin a and (C + 0.0001 D T) cos a.
template <typename Term>
NutationAngles ClassicSeries(const Term* terms, int count, const double arguments[5], double T, Wanted wanted) {
  double dpsi = 0, deps = 0;
  for (int k = 0; k < count; ++k) {
    const Term& t = terms[k];
    double a = 0;
    for (int i = 0; i < 5; ++i) a += t.multipliers[i] * arguments[i];
    if (wanted.longitude) dpsi += (double(t.a) + 0.0001 * double(t.b) * T) * std::sin(a);
    if (wanted.obliquity) deps += (double(t.c) + 0.0001 * double(t.d) * T) * std::cos(a);
  }
  return {dpsi * kArcsecond, deps * kArcsecond};
}

// Luni-solar series of IAU 2000A/B, in units of 0.1 microarcsecond.
void LuniSolarSeries(const NutationLuniSolarTerm* terms, int count, const double arguments[5], double T,
                     Wanted wanted, double& dpsi, double& deps) {
  for (int k = 0; k < count; ++k) {
    const NutationLuniSolarTerm& t = terms[k];
    double a = 0;
    for (int i = 0; i < 5; ++i) a += t.multipliers[i] * arguments[i];
    const double s = std::sin(a), c = std::cos(a);
    if (wanted.longitude) dpsi += (t.s + t.sDot * T) * s + t.cpp * c;
    if (wanted.obliquity) deps += (t.c + t.cDot * T) * c + t.spp * s;
  }
}

// IAU 2000A, luni-solar and planetary series, in radians before their rounding. The
// planetary argument is built from the first thirteen multipliers; the fourteenth (general
// precession p_A) is not used.
NutationAngles Iau2000A(double T) {
  double arguments[5];
  Arguments2000A(T, arguments);
  // Both angles come from the same cosines and sines: the second costs little.
  double dpsi = 0, deps = 0;
  SumNutation2000A(T, arguments, dpsi, deps);
  return {dpsi * kTenthMicroarcsecond, deps * kTenthMicroarcsecond};
}

// The sums of the models with series (2 to 6), before the rounding to single precision and
// the IAU 2006 adjustments that Finished applies: the smooth functions that an interpolated
// run fits.
NutationAngles Sums(int32_t model, double T, Wanted wanted) {
  switch (model) {
    case 2: {
      double arguments[5];
      Arguments1980(T, arguments);
      return ClassicSeries(kNutation1980, kNutation1980Terms, arguments, T, wanted);
    }
    case 3: {
      double arguments[5];
      ArgumentsMeeus(T, arguments);
      return ClassicSeries(kNutationMeeus, kNutationMeeusTerms, arguments, T, wanted);
    }
    case 4: return Iau2000A(T);
    case 5: {
      double arguments[5];
      Arguments1980(T, arguments);
      double dpsi = 0, deps = 0;
      LuniSolarSeries(kNutation2000B, kNutation2000BTerms, arguments, T, wanted, dpsi, deps);
      return {dpsi * kTenthMicroarcsecond, deps * kTenthMicroarcsecond};
    }
    case 6: return Iau2000A(T);
    default: return {};
  }
}

NutationAngles Finished(int32_t model, double T, const NutationAngles& sums) {
  const NutationAngles n{RoundToSingle(sums.longitude), RoundToSingle(sums.obliquity)};
  if (model != 6) return n;
  const double f = -2.7774e-6 * T;
  return {n.longitude + (4.697e-7 + f) * n.longitude, n.obliquity + f * n.obliquity};
}

bool HasSeries(int32_t model) { return model >= 2 && model <= 6; }

using Weights = NutationExpansion::Weights;

// The unit of a model's sums, in radians.
double SumUnit(int32_t model) { return model <= 3 ? kArcsecond : kTenthMicroarcsecond; }

template <typename Term>
void AddClassicTerms(NutationExpansion& e, const Term* terms, int count) {
  for (int k = 0; k < count; ++k) {
    const Term& t = terms[k];
    const double multipliers[5] = {double(t.multipliers[0]), double(t.multipliers[1]), double(t.multipliers[2]),
                                   double(t.multipliers[3]), double(t.multipliers[4])};
    e.AddLuniSolar(multipliers, Weights{double(t.a), 0, 0, double(t.c)},
                   Weights{0.0001 * double(t.b), 0, 0, 0.0001 * double(t.d)});
  }
}

void AddLuniSolarTerms(NutationExpansion& e, const NutationLuniSolarTerm* terms, int count) {
  for (int k = 0; k < count; ++k) {
    const NutationLuniSolarTerm& t = terms[k];
    const double multipliers[5] = {double(t.multipliers[0]), double(t.multipliers[1]), double(t.multipliers[2]),
                                   double(t.multipliers[3]), double(t.multipliers[4])};
    e.AddLuniSolar(multipliers, Weights{t.s, t.cpp, t.spp, t.c}, Weights{t.sDot, 0, 0, t.cDot});
  }
}

// The series of a model expanded for the spans of its fit (models 4 and 6 share theirs).
NutationExpansion MakeExpansion(int32_t model) {
  double polynomials[5][5] = {};
  for (int i = 0; i < 5; ++i) {
    if (model == 3) {
      const double* c = kArgumentsMeeus[i];
      polynomials[i][0] = c[0];
      polynomials[i][1] = c[1];
      polynomials[i][2] = c[2];
      polynomials[i][3] = 1.0 / c[3];
    } else if (model == 2 || model == 5) {
      for (int n = 0; n < 5; ++n) polynomials[i][n] = kArguments1980[i][n];
      polynomials[i][0] *= 3600.0;
    } else {
      for (int n = 0; n < 5; ++n) polynomials[i][n] = double(kArguments2000A[i][n]);
    }
  }
  NutationExpansion e(polynomials, model == 3 ? kDegree : kArcsecond);
  switch (model) {
    case 2: AddClassicTerms(e, kNutation1980, kNutation1980Terms); break;
    case 3: AddClassicTerms(e, kNutationMeeus, kNutationMeeusTerms); break;
    case 5: AddLuniSolarTerms(e, kNutation2000B, kNutation2000BTerms); break;
    default: {
      AddLuniSolarTerms(e, kNutation2000ALuniSolar, kNutation2000ALuniSolarTerms);
      const Nutation2000ASums& n = Nutation2000ASeries();
      for (size_t j = 0; j < n.phase.size(); ++j)
        e.AddLinear(n.phase[j], n.rate[j], Weights{n.psiSin[j], n.psiCos[j], n.epsSin[j], n.epsCos[j]});
    }
  }
  // Each term's coefficients left out below 5e-17 rad: below 1e-13 rad if all 1365 terms
  // of IAU 2000A added up.
  // Expanded over the blocks of spans the fits are made from, in intervals of
  // kLongestExpansion at most (two to a block, made in one pass over the weights).
  const ChebyshevShape shape = ChebyshevShapeOf(kChebyshevNutation + model);
  const double length = shape.days * shape.spansPerBlock / kDaysPerCentury;
  e.Prepare(0.5 * length / IntervalsFor(length, kLongestExpansion), 5e-17 / SumUnit(model));
  return e;
}

const NutationExpansion& ExpansionOf(int32_t model) {
  switch (model) {
    case 2: {
      static const NutationExpansion e = MakeExpansion(2);
      return e;
    }
    case 3: {
      static const NutationExpansion e = MakeExpansion(3);
      return e;
    }
    case 5: {
      static const NutationExpansion e = MakeExpansion(5);
      return e;
    }
    default: {
      static const NutationExpansion e = MakeExpansion(4);
      return e;
    }
  }
}

// The sums at the nodes of a fit, from the expansions of the series over its span (or, for
// a span they were not made for, directly).
bool SumsAtNodes(int32_t model, double start, double length, const double* t, int count, double* values) {
  if (ExpansionOf(model).AtNodes(start, length, t, count, values)) {
    const double unit = SumUnit(model);
    for (size_t j = 0; j < 3 * static_cast<size_t>(count); ++j) values[j] *= unit;
    return true;
  }
  for (int j = 0; j < count; ++j) {
    const NutationAngles n = Sums(model, t[j], {true, true});
    double* v = values + 3 * static_cast<size_t>(j);
    v[0] = n.longitude;
    v[1] = n.obliquity;
    v[2] = 0;
  }
  return true;
}

// The sums from the Chebyshev fits of the shared cache, when the thread's run asked for
// them: within 1e-12 rad of the direct sums, so the rounded angles are those of a direct
// evaluation but where a sum lies that close to a rounding boundary of single precision.
bool InterpolatedSums(int32_t model, double T, NutationAngles& sums) {
  ChebyshevCache& cache = ChebyshevCache::Shared();
  static const int source = cache.SourceId(std::string());  // the tables are compiled in
  const auto nodes = [model](double start, double length, const double* t, int count, double* v) {
    return SumsAtNodes(model, start, length, t, count, v);
  };
  double values[3];
  if (!cache.EvaluateFromNodes(kChebyshevNutation + model, source, T, nodes, values)) return false;
  sums = {values[0], values[1]};
  return true;
}

NutationAngles Compute(const ModelSet& models, double T, Wanted wanted, bool interpolated) {
  if (models.nutation == 1) return FiveTerms(T, wanted);
  if (!HasSeries(models.nutation)) return {};
  NutationAngles sums;
  if (!(interpolated && InterpolatedSums(models.nutation, T, sums))) sums = Sums(models.nutation, T, wanted);
  return Finished(models.nutation, T, sums);
}

// The last few results. One position asks for the nutation of its epoch more than once
// (orientation, observer, the companion positions of the physical quantities), and the
// value is a function of the model and the epoch alone.
struct CachedNutation {
  int32_t model = 0;
  bool interpolated = false;
  double T = 0;
  Wanted parts{false, false};
  NutationAngles angles;
};

NutationAngles Cached(const ModelSet& models, double T, Wanted wanted) {
  thread_local std::array<CachedNutation, 4> cache;
  thread_local size_t next = 0;
  const bool interpolated = ActiveInterpolation().nutation && HasSeries(models.nutation);
  for (const CachedNutation& e : cache) {
    if (e.model == models.nutation && e.interpolated == interpolated && e.T == T &&
        (e.parts.longitude || !wanted.longitude) && (e.parts.obliquity || !wanted.obliquity))
      return e.angles;
  }
  const NutationAngles angles = Compute(models, T, wanted, interpolated);
  cache[next] = {models.nutation, interpolated, T, wanted, angles};
  next = (next + 1) % cache.size();
  return angles;
}

}  // namespace

NutationAngles Nutation(const ModelSet& models, double T) { return Cached(models, T, {true, true}); }

NutationAngles NutationSums(int32_t model, double T) {
  return HasSeries(model) ? Sums(model, T, {true, true}) : NutationAngles{};
}

bool NutationSumsExpanded(int32_t model, double start, double length, const double* t, int count,
                          NutationAngles* sums) {
  if (!HasSeries(model) || count < 0) return false;
  std::vector<double> values(3 * static_cast<size_t>(count));
  if (!ExpansionOf(model).AtNodes(start, length, t, count, values.data())) return false;
  const double unit = SumUnit(model);
  for (size_t j = 0; j < static_cast<size_t>(count); ++j) sums[j] = {values[3 * j] * unit, values[3 * j + 1] * unit};
  return true;
}

double NutationInLongitude(const ModelSet& models, double T) {
  return Cached(models, T, {true, false}).longitude;
}

double NutationInObliquity(const ModelSet& models, double T) {
  return Cached(models, T, {false, true}).obliquity;
}

}  // namespace orbitane
