#include "engine/nutation.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/chebyshev_cache.h"
#include "engine/chebyshev_spans.h"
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

// l, l', F, D, Omega of the IAU 1980 theory (models 2 and 5).
void Arguments1980(double T, double out[5]) {
  out[0] = Argument(134.96341138, 1717915923.4728, 32.3893, 0.051651, -0.0002447, T);
  out[1] = Argument(357.52910918, 129596581.0474, -0.5529, 0.000147, 0, T);
  out[2] = Argument(93.27209932, 1739527263.0983, -12.2505, -0.001021, 0.00000417, T);
  out[3] = Argument(297.8502042, 1602961601.4603, -5.8681, 0.006595, -0.00003184, T);
  out[4] = Argument(125.04455504, -6962890.2656, 7.4742, 0.007702, -0.00005939, T);
}

// An arcsecond polynomial whose coefficients are first rounded to single precision.
double SingleArgument(float c0, float c1, float c2, float c3, float c4, double T) {
  const double arcseconds = double(c0) + T * (double(c1) + T * (double(c2) + T * (double(c3) + T * double(c4))));
  return std::fmod(arcseconds, kArcsecondsPerTurn) * kArcsecond;
}

// l, l', F, D, Omega of IAU 2000A, single-precision coefficients (model 4).
void Arguments2000A(double T, double out[5]) {
  out[0] = SingleArgument(485868.249036f, 1717915923.2178f, 31.8792f, 0.051635f, -0.0002447f, T);
  out[1] = SingleArgument(1287104.79305f, 129596581.0481f, -0.5532f, 0.000136f, -0.00001149f, T);
  out[2] = SingleArgument(335779.526232f, 1739527262.8478f, -12.7512f, -0.001037f, 0.00000417f, T);
  out[3] = SingleArgument(1072260.70369f, 1602961601.2090f, -6.3706f, 0.006593f, -0.00003169f, T);
  out[4] = SingleArgument(450160.398036f, -6962890.5431f, 7.4722f, 0.007702f, -0.00005939f, T);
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
      // D, M, M', F, Omega in degrees.
      const double arguments[5] = {
          std::fmod(297.85036 + 445267.11148 * T - 0.0019142 * T * T + T * T * T / 189474.0, 360.0) * kDegree,
          std::fmod(357.52772 + 35999.05034 * T - 0.0001603 * T * T - T * T * T / 300000.0, 360.0) * kDegree,
          std::fmod(134.96298 + 477198.867398 * T + 0.0086972 * T * T + T * T * T / 56250.0, 360.0) * kDegree,
          std::fmod(93.27191 + 483202.017538 * T - 0.0036825 * T * T + T * T * T / 327270.0, 360.0) * kDegree,
          std::fmod(125.04452 - 1934.136261 * T + 0.0020708 * T * T + T * T * T / 450000.0, 360.0) * kDegree};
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

// The sums from the Chebyshev fits of the shared cache, when the thread's run asked for
// them: within 1e-12 rad of the direct sums, so the rounded angles are those of a direct
// evaluation but where a sum lies that close to a rounding boundary of single precision.
bool InterpolatedSums(int32_t model, double T, NutationAngles& sums) {
  ChebyshevCache& cache = ChebyshevCache::Shared();
  static const int source = cache.SourceId(std::string());  // the tables are compiled in
  const auto direct = [model](double t, double* v) {
    const NutationAngles n = Sums(model, t, {true, true});
    v[0] = n.longitude;
    v[1] = n.obliquity;
    v[2] = 0;
    return true;
  };
  double values[3];
  if (!cache.Evaluate(kChebyshevNutation + model, source, T, direct, values)) return false;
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

double NutationInLongitude(const ModelSet& models, double T) {
  return Cached(models, T, {true, false}).longitude;
}

double NutationInObliquity(const ModelSet& models, double T) {
  return Cached(models, T, {false, true}).obliquity;
}

}  // namespace orbitane
