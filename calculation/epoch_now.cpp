/*
 * Gives the current instant, or any UTC instant, in a document's TT or TDB scale. ModelsOf turns
 * the record's stored model fields into the engine's ModelSet. InstantInScale uses that set to
 * shift the instant's microsecond count. NowInScale reads the clock, shifts it and splits it into
 * an epoch.
 */
#include "calculation/epoch_now.h"

#include <cmath>

#include "engine/time_scales.h"

namespace orbitane {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

}  // namespace

ModelSet ModelsOf(const COrbitaneDocParam& p) {
  ModelSet m;
  m.precession = p.precessionModel;
  m.nutation = p.nutationModel;
  m.tdbMinusTt = p.tdbTtModel;
  m.deltaT = p.taiUtcModel;
  m.sidereal = p.siderealTimeModel;
  m.lunarTheory = p.lunarTheory;
  m.magnitude = p.magnitudeModel;
  m.riseSet = p.riseSetConvention;
  m.refraction = p.refractionModel;
  // Pressure and temperature are stored in tenths (10132 gives 1013.2), and UT1−UTC in millionths
  // (250000 gives 0.25).
  m.pressure = p.pressure / 10.0;
  m.temperature = p.temperature / 10.0;
  m.ut1MinusUtc = p.ut1MinusUtc / 1e6;
  return m;
}

CxtDateTime InstantInScale(const CxtDateTime& utc, const COrbitaneDocParam& record) {
  if (!utc.IsSet() || (record.timeScale != kScaleTt && record.timeScale != kScaleTdb)) return utc;
  const ModelSet models = ModelsOf(record);
  // Julian centuries of UTC from J2000.0: JD 2488070.0 gives 1.0.
  const double tUtc = (utc.GetJulianDate() - kJ2000) / kDaysPerCentury;
  // Offsets are added to the microsecond count, which keeps the clock's resolution.
  const double ttMinusUtc = TtMinusUtc(models, tUtc);  // seconds
  int64_t count = utc.count() + std::llround(ttMinusUtc * 1e6);
  // TDB−TT is added only for model 1; under any other model, TDB comes out equal to TT here.
  if (record.timeScale == kScaleTdb && models.tdbMinusTt == 1) {
    // TT−UTC moves the argument from UTC to TT time: 69 s is 69 / 86400 / 36525 ≈ 2.19e-8
    // centuries.
    const double tTt = tUtc + ttMinusUtc / 86400.0 / kDaysPerCentury;
    count += std::llround(TdbMinusTt(tTt));  // microseconds
  }
  CxtDateTime result;
  result.SetCount(count);
  return result;
}

EpochRecord NowInScale(const COrbitaneDocParam& record) {
  CxtDateTime now;
  now.SetNow();
  CalendarFields f;
  InstantInScale(now, record).GetComponents(f);
  // An isSet of 1 marks the epoch as set, as FormatEpoch requires.
  return EpochRecord{f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, 1};
}

}  // namespace orbitane
