/*
 * Turns request epochs between UTC, UT1, TT and TDB, all as Julian centuries from J2000. DeltaT
 * picks one single-precision polynomial by decimal year, while IersTtMinusUtc uses the leap-second
 * table and falls back to the observed ΔT series where the table gives no offset. UtcOfTt and
 * Ut1OfTt invert these offsets. ResolveEpoch ties the path together: input scale, then TT, then
 * TDB, storing the results in the request so later calls return at once.
 */
#include "engine/time_scales.h"

#include <cmath>

#include "engine/leap_seconds.h"
#include "engine/observed_delta_t.h"

namespace orbitane {
namespace {

constexpr double kDaysPerCentury = 36525.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMicrosecondsPerDay = 8.64e10;
constexpr double kJ2000 = 2451545.0;
// Julian date of MJD 0, so T = 0 gives MJD 51544.5.
constexpr double kMjdZero = 2400000.5;
constexpr double kTtMinusTai = 32.184;

// Long-term parabola about 1820; u in centuries.
float Parabola(float y) {
  // At y = 2150, u = 3.3 and the parabola gives 328.48 s.
  const float u = (y - 1820.0f) / 100.0f;
  return -20.0f + 32.0f * u * u;
}

}  // namespace

// Polynomial expressions of Espenak and Meeus (2006). The model is defined in single
// precision: the year, the reduced variable and the coefficients are all floats.
double DeltaT(double T) {
  // A float year near 2000 resolves only about 2.4e-4 year (about two hours). T = 0.26 gives y =
  // 2026.
  const float y = static_cast<float>(2000.0 + 100.0 * T);
  float dt;
  // Each bound is inclusive, so a year exactly on a boundary such as 500 takes the lower segment.
  if (y <= -500.0f) {
    dt = Parabola(y);
  } else if (y <= 500.0f) {
    const float u = y / 100.0f;
    dt = 10583.6f - 1014.41f * u + 33.78311f * u * u - 5.952053f * u * u * u -
         0.1798452f * u * u * u * u + 0.022174192f * u * u * u * u * u +
         0.0090316521f * u * u * u * u * u * u;
  } else if (y <= 1600.0f) {
    const float u = (y - 1000.0f) / 100.0f;
    dt = 1574.2f - 556.01f * u + 71.23472f * u * u + 0.319781f * u * u * u -
         0.8503463f * u * u * u * u - 0.005050998f * u * u * u * u * u +
         0.0083572073f * u * u * u * u * u * u;
  } else if (y <= 1700.0f) {
    const float t = y - 1600.0f;
    dt = 120.0f - 0.9808f * t - 0.01532f * t * t + t * t * t / 7129.0f;
  } else if (y <= 1800.0f) {
    const float t = y - 1700.0f;
    dt = 8.83f + 0.1603f * t - 0.0059285f * t * t + 0.00013336f * t * t * t -
         t * t * t * t / 1174000.0f;
  } else if (y <= 1860.0f) {
    const float t = y - 1800.0f;
    dt = 13.72f - 0.332447f * t + 0.0068612f * t * t + 0.0041116f * t * t * t -
         0.00037436f * t * t * t * t + 0.0000121272f * t * t * t * t * t -
         0.0000001699f * t * t * t * t * t * t + 0.000000000875f * t * t * t * t * t * t * t;
  } else if (y <= 1900.0f) {
    const float t = y - 1860.0f;
    dt = 7.62f + 0.5737f * t - 0.251754f * t * t + 0.01680668f * t * t * t -
         0.0004473624f * t * t * t * t + t * t * t * t * t / 233174.0f;
  } else if (y <= 1920.0f) {
    const float t = y - 1900.0f;
    dt = -2.79f + 1.494119f * t - 0.0598939f * t * t + 0.0061966f * t * t * t -
         0.000197f * t * t * t * t;
  } else if (y <= 1941.0f) {
    const float t = y - 1920.0f;
    dt = 21.20f + 0.84493f * t - 0.0761f * t * t + 0.0020936f * t * t * t;
  } else if (y <= 1961.0f) {
    // This segment is centred on 1950, not on its start, so t runs from -9 to 11.
    const float t = y - 1950.0f;
    dt = 29.07f + 0.407f * t - t * t / 233.0f + t * t * t / 2547.0f;
  } else if (y <= 1986.0f) {
    const float t = y - 1975.0f;
    dt = 45.45f + 1.067f * t - t * t / 260.0f - t * t * t / 718.0f;
  } else if (y <= 2005.0f) {
    const float t = y - 2000.0f;
    dt = 63.86f + 0.3345f * t - 0.060374f * t * t + 0.0017275f * t * t * t +
         0.000651814f * t * t * t * t + 0.00002373599f * t * t * t * t * t;
  } else if (y <= 2050.0f) {
    const float t = y - 2000.0f;
    // At y = 2026, t = 26 gives 62.92 + 8.376 + 3.778 = 75.07 s.
    dt = 62.92f + 0.32217f * t + 0.005589f * t * t;
  } else if (y <= 2150.0f) {
    // The linear term vanishes at 2150, so this segment meets the pure parabola there.
    dt = Parabola(y) - 0.5628f * (2150.0f - y);
  } else {
    // The lunar secular-acceleration correction applies beyond 2150 only.
    dt = Parabola(y) - 0.5628f * (2150.0f - y) - 0.000012932f * (y - 1955.0f) * (y - 1955.0f);
  }
  return dt;
}

// The three largest periodic terms and the leading mixed term of Fairhead and Bretagnon
// (1990); angles in radians.
double TdbMinusTt(double T) {
  // Amplitudes are in microseconds. 628.307585 rad per century is about one turn a year, so the
  // largest term swings ±1.66 ms annually.
  return 1656.674564 * std::sin(628.307585 * T + 6.2400542) +
         22.417471 * std::sin(575.3384885 * T + 4.2969774) +
         13.839792 * std::sin(1256.61517 * T + 6.1969044) +
         10.215672 * T * std::sin(628.307585 * T + 4.249032);
}

double IersTtMinusUtc(double T) {
  const double mjd = kJ2000 + kDaysPerCentury * T - kMjdZero;
  double taiMinusUtc = 0;
  // TaiMinusUtc reports whether it found an offset for this MJD; otherwise the observed ΔT series
  // is read at the decimal year.
  if (TaiMinusUtc(ActiveLeapSeconds(), mjd, taiMinusUtc)) return kTtMinusTai + taiMinusUtc;
  return ObservedDeltaT(2000.0 + 100.0 * T);
}

double TtMinusUtc(const ModelSet& models, double utc) {
  switch (models.deltaT) {
    case kTimeModelStandard1: return DeltaT(utc);
    case kTimeModelIers: return IersTtMinusUtc(utc);
    default: return 0;
  }
}

double UtcOfTt(const ModelSet& models, double tt) {
  switch (models.deltaT) {
    // ΔT is read at TT instead of UTC. Its change over that minute or so is negligible.
    case kTimeModelStandard1: return tt - DeltaT(tt) / kSecondsPerDay / kDaysPerCentury;
    case kTimeModelIers: {
      // Fixed point: the offset changes by at most a second at a leap second, so three
      // steps settle everywhere but inside the leap second itself.
      double utc = tt;
      // Seconds become centuries through days: divide by 86400, then by 36525.
      for (int i = 0; i < 3; ++i) utc = tt - IersTtMinusUtc(utc) / kSecondsPerDay / kDaysPerCentury;
      return utc;
    }
    default: return tt;
  }
}

double Ut1OfUtc(const ModelSet& models, double utc) {
  if (models.deltaT != kTimeModelIers) return utc;
  const double mjd = kJ2000 + kDaysPerCentury * utc - kMjdZero;
  // Written negated so that a NaN epoch also returns unchanged.
  if (!(mjd >= kUtcStartMjd)) return utc;  // before UTC, "UTC" is UT already
  return utc + models.ut1MinusUtc / kSecondsPerDay / kDaysPerCentury;
}

double Ut1OfTt(const ModelSet& models, double tt) {
  // "Standard 1" keeps its own one-step form: TT - ΔT(TT).
  if (models.deltaT == kTimeModelStandard1) return tt - DeltaT(tt) / kSecondsPerDay / kDaysPerCentury;
  return Ut1OfUtc(models, UtcOfTt(models, tt));
}

bool ResolveEpoch(PositionRequest& request) {
  // Set once an epoch is resolved; later calls reuse epochTdb.
  if (request.tdbResolved) return true;
  if (request.requestKind != kRequestKindPosition) return false;
  // Only the value 1 selects the Fairhead–Bretagnon series; any other value takes TDB as TT.
  const bool tdbMinusTt = request.models.tdbMinusTt == 1;
  const double T = request.epoch;
  double tt;
  switch (request.timeScale) {
    case kScaleUtc:
      request.epochUtc = T;
      // Keeps the input UTC so that later steps need not invert TT back to UTC.
      request.utcKept = true;
      tt = T + TtMinusUtc(request.models, T) / kSecondsPerDay / kDaysPerCentury;
      break;
    case kScaleTt:
      tt = T;
      break;
    case kScaleTdb:
      // TDB input needs no model, so it returns before the TDB−TT step.
      request.epochTdb = T;
      request.tdbResolved = true;
      return true;
    default:
      return false;
  }
  // Microseconds become centuries. 1656.67 µs is about 5.2e-13 century.
  request.epochTdb =
      tdbMinusTt ? tt + TdbMinusTt(tt) / kMicrosecondsPerDay / kDaysPerCentury : tt;
  request.tdbResolved = true;
  return true;
}

}  // namespace orbitane
