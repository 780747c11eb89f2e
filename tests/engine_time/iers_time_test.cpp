// The time model "IERS": TT - UTC from the leap seconds and the drift formulas against the
// reference library's table, the system's leap second list, the observed ΔT before UTC, and
// the conversions between UTC, TT and UT1.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/whole_file.h"
#include "engine/leap_seconds.h"
#include "engine/observed_delta_t.h"
#include "engine/time_scales.h"

namespace orbitane {
namespace {

constexpr double kMjdZero = 2400000.5;

double CenturiesOfMjd(double mjd) { return (mjd + kMjdZero - 2451545.0) / 36525.0; }

// TT - UTC by the reference library for a UTC instant given as an MJD.
double ReferenceTtMinusUtc(double mjd) {
  int year = 0, month = 0, day = 0;
  double fraction = 0;
  EXPECT_EQ(eraJd2cal(kMjdZero, mjd, &year, &month, &day, &fraction), 0);
  double taiMinusUtc = 0;
  EXPECT_GE(eraDat(year, month, day, fraction, &taiMinusUtc), 0) << mjd;
  return 32.184 + taiMinusUtc;
}

ModelSet Iers(double ut1MinusUtc = 0) {
  ModelSet m;
  m.deltaT = kTimeModelIers;
  m.tdbMinusTt = 1;
  m.ut1MinusUtc = ut1MinusUtc;
  return m;
}

TEST(IersTime, EveryLeapSecondMatchesTheReferenceOnBothSides) {
  const double oneSecond = 1.0 / 86400.0;
  for (const LeapSecondTable* table : {&BuiltInLeapSeconds(), &ActiveLeapSeconds()}) {
    ASSERT_GE(table->entries.size(), 28u);
    for (const LeapSecondEntry& e : table->entries) {
      for (double mjd : {e.mjd - oneSecond, e.mjd + 0.0, e.mjd + 0.5}) {
        const double expected = ReferenceTtMinusUtc(mjd);
        EXPECT_NEAR(IersTtMinusUtc(CenturiesOfMjd(mjd)), expected, 1e-9) << "MJD " << mjd;
      }
      // Whole leap seconds after the first; 1972 began with the step from the drift formula
      // to 10 s, 0.107758 s.
      const double step = IersTtMinusUtc(CenturiesOfMjd(e.mjd)) - IersTtMinusUtc(CenturiesOfMjd(e.mjd - oneSecond));
      EXPECT_NEAR(step, e.mjd == kLeapSecondsStartMjd ? 0.107758 : 1.0, 1e-6) << e.mjd;
    }
  }
  // After the last leap second, its value holds: 69.184 s in 2026.
  EXPECT_DOUBLE_EQ(IersTtMinusUtc(CenturiesOfMjd(61389.0)), 69.184);  // 2026-12-15
}

TEST(IersTime, DriftYearsMatchTheReference) {
  // Every ten days through 1961-1971, and both sides of each change of formula.
  for (double mjd = kUtcStartMjd; mjd < kLeapSecondsStartMjd; mjd += 10.25)
    EXPECT_NEAR(IersTtMinusUtc(CenturiesOfMjd(mjd)), ReferenceTtMinusUtc(mjd), 2e-7) << "MJD " << mjd;
  for (double mjd : {37512.0, 37665.0, 38334.0, 38395.0, 38486.0, 38639.0, 38761.0, 38820.0, 38942.0, 39004.0,
                     39126.0, 39887.0, 41317.0}) {
    for (double m : {mjd - 1e-5, mjd}) EXPECT_NEAR(IersTtMinusUtc(CenturiesOfMjd(m)), ReferenceTtMinusUtc(m), 2e-7) << m;
  }
}

TEST(IersTime, BeforeUtcTheObservedSeriesJoinsTheDriftYears) {
  // Just before 1961 the observed ΔT, just after TT - UTC: a few hundredths of a second apart.
  const double before = IersTtMinusUtc(CenturiesOfMjd(kUtcStartMjd - 1e-4));
  const double after = IersTtMinusUtc(CenturiesOfMjd(kUtcStartMjd));
  EXPECT_NEAR(before, after, 0.1);
  EXPECT_EQ(before, ObservedDeltaT(2000.0 + 100.0 * CenturiesOfMjd(kUtcStartMjd - 1e-4)));
  // Published values of the table at the beginning of some years, and halfway between two.
  EXPECT_DOUBLE_EQ(ObservedDeltaT(1620.0), 121.0);
  EXPECT_DOUBLE_EQ(ObservedDeltaT(1900.0), -2.8);
  EXPECT_DOUBLE_EQ(ObservedDeltaT(1920.0), 21.1);
  EXPECT_DOUBLE_EQ(ObservedDeltaT(1950.0), 29.1);
  EXPECT_DOUBLE_EQ(ObservedDeltaT(1960.0), 33.1);
  EXPECT_NEAR(ObservedDeltaT(1961.0), (33.1 + 34.0) / 2, 1e-12);
  // Continuous where the long-term polynomials meet the table.
  EXPECT_NEAR(ObservedDeltaT(1599.999), ObservedDeltaT(1600.0), 0.01);
  EXPECT_NEAR(ObservedDeltaT(1619.999), 121.0, 0.01);
  EXPECT_EQ(ObservedDeltaT(1200.0), DeltaT((1200.0 - 2000.0) / 100.0));
}

TEST(IersTime, TheObservedTableIsPyEphemsSeriesForTheModernTidalAcceleration) {
  // PyEphem tabulates the same observations for a lunar tidal acceleration of -26"/cy^2; the
  // table holds them for -25.7376"/cy^2 (the lunar ephemerides' value), which lowers a year
  // y before 1955 by 0.000091 (26 - 25.7376) (y - 1955)^2 s: 1.5 s in 1700, 0.07 s in 1900.
  // What is left is the rounding of the table: whole seconds before 1800, tenths after.
  FILE* p = popen("/usr/bin/python3 -c \"import ephem\n"
                  "for y in range(1700, 1963, 2): print(y, repr(ephem.delta_t(ephem.Date('%d/1/1' % y))))\"",
                  "r");
  ASSERT_NE(p, nullptr);
  int year = 0, rows = 0;
  double theirs = 0, worstBefore1800 = 0, worstAfter = 0;
  while (std::fscanf(p, "%d %lf", &year, &theirs) == 2) {
    const double adjusted = theirs - 0.000091 * (26 - 25.7376) * (year < 1955 ? (year - 1955.0) * (year - 1955.0) : 0);
    const double gap = std::fabs(ObservedDeltaT(year) - adjusted);
    (year < 1800 ? worstBefore1800 : worstAfter) = std::max(year < 1800 ? worstBefore1800 : worstAfter, gap);
    EXPECT_LT(gap, year < 1800 ? 0.51 : 0.06) << year;
    ++rows;
  }
  ASSERT_EQ(pclose(p), 0) << "PyEphem (python3-ephem) is needed";
  EXPECT_EQ(rows, (1962 - 1700) / 2 + 1);
  std::printf("observed delta T against PyEphem's, adjusted: worst %.2f s before 1800, %.3f s after\n",
              worstBefore1800, worstAfter);
}

TEST(IersTime, SystemListReadsLikeTheBuiltInCopy) {
  const std::string path = kSystemLeapSecondsList;
  if (!std::filesystem::is_regular_file(path)) GTEST_SKIP() << "no system list at " << path;
  std::string text;
  ASSERT_EQ(ReadWholeFile(path, 1 << 20, text), 0);
  LeapSecondTable table;
  ASSERT_TRUE(ParseLeapSecondsList(text, table));
  const LeapSecondTable& builtIn = BuiltInLeapSeconds();
  // The system list holds at least the built-in leap seconds, with the same values.
  ASSERT_GE(table.entries.size(), builtIn.entries.size());
  for (size_t i = 0; i < builtIn.entries.size(); ++i) {
    EXPECT_EQ(table.entries[i].mjd, builtIn.entries[i].mjd) << i;
    EXPECT_EQ(table.entries[i].taiMinusUtc, builtIn.entries[i].taiMinusUtc) << i;
  }
  EXPECT_GT(table.expiryMjd, table.updatedMjd);

  // A changed figure breaks the SHA-1 line (here the expiry, one day later, which nothing
  // else would notice); a missing line too.
  std::string changed = text;
  const size_t at = changed.find("#@");
  ASSERT_NE(at, std::string::npos);
  const size_t start = changed.find_first_of("0123456789", at);
  const size_t end = changed.find_first_not_of("0123456789", start);
  changed.replace(start, end - start, std::to_string((table.expiryMjd + 1 - 15020LL) * 86400));
  LeapSecondTable refused;
  EXPECT_FALSE(ParseLeapSecondsList(changed, refused));
  std::string noHash = text;
  noHash.erase(noHash.find("#h"), 2);
  EXPECT_FALSE(ParseLeapSecondsList(noHash, refused));
  EXPECT_TRUE(refused.entries.empty());
}

TEST(IersTime, TheListWithTheLaterExpiryIsUsed) {
  LeapSecondTable older = BuiltInLeapSeconds();
  older.expiryMjd -= 200;
  LeapSecondTable newer = BuiltInLeapSeconds();
  newer.expiryMjd += 200;
  newer.entries.push_back({newer.expiryMjd - 100, 38});
  EXPECT_EQ(&ChooseLeapSeconds(&older, BuiltInLeapSeconds()), &BuiltInLeapSeconds());
  EXPECT_EQ(&ChooseLeapSeconds(nullptr, BuiltInLeapSeconds()), &BuiltInLeapSeconds());
  EXPECT_EQ(&ChooseLeapSeconds(&newer, BuiltInLeapSeconds()), &newer);
  double seconds = 0;
  ASSERT_TRUE(TaiMinusUtc(newer, newer.expiryMjd - 100.0, seconds));
  EXPECT_EQ(seconds, 38.0);
  EXPECT_FALSE(TaiMinusUtc(newer, kUtcStartMjd - 1.0, seconds));
}

TEST(IersTime, UtcTtAndUt1RoundTrip) {
  const double second = 1.0 / 86400.0 / 36525.0;
  for (double mjd : {30000.0, 37300.5, 39000.25, 41316.9, 44239.0001, 57753.99, 61389.3}) {
    const double utc = CenturiesOfMjd(mjd);
    const ModelSet m = Iers(0.25);
    const double tt = utc + TtMinusUtc(m, utc) * second;
    EXPECT_NEAR((UtcOfTt(m, tt) - utc) / second, 0.0, 1e-6) << mjd;
    // UT1 - UTC applies once UTC exists; before, "UTC" is UT already.
    const double ut1 = Ut1OfTt(m, tt);
    EXPECT_NEAR((ut1 - utc) / second, mjd >= kUtcStartMjd ? 0.25 : 0.0, 1e-6) << mjd;
  }
  // Unknown models leave the epoch alone; "Standard 1" is the polynomial.
  ModelSet none;
  EXPECT_EQ(TtMinusUtc(none, 0.26), 0.0);
  EXPECT_EQ(UtcOfTt(none, 0.26), 0.26);
  ModelSet standard;
  standard.deltaT = kTimeModelStandard1;
  EXPECT_EQ(TtMinusUtc(standard, 0.26), DeltaT(0.26));
}

TEST(IersTime, UtcRequestsResolveThroughTheLeapSeconds) {
  PositionRequest r;
  r.requestKind = kRequestKindPosition;
  r.timeScale = kScaleUtc;
  r.models = Iers();
  r.models.tdbMinusTt = 0;
  r.epoch = CenturiesOfMjd(61389.0);
  ASSERT_TRUE(ResolveEpoch(r));
  EXPECT_NEAR((r.epochTdb - r.epoch) * 86400.0 * 36525.0, 69.184, 1e-6);
}

}  // namespace
}  // namespace orbitane
