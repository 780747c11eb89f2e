// Rise, transit, set and twilights against the oracle library's event search, and the
// day the search looks in.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>

#include "engine/rise_set.h"
#include "engine/time_scales.h"
#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::kDeg;

// One minute as a fraction of a day, so tolerances can be added straight to Julian dates: 2.0 *
// kMinute is about 0.00139 day.
constexpr double kMinute = 1.0 / 1440.0;  // days

// An observer for both sides: east-positive longitude and latitude in degrees, and height in
// metres as the oracle's geopos array takes it.
struct Site {
  const char* name;
  double lonEast, lat, height;
};

// One row drives both the engine search (kind) and the oracle search (flag and true-horizon
// altitude), so the two always look for the same event.
struct Event {
  int kind;
  int oracleFlags;
  double altitude;  // degrees, centre of the disc, no refraction
};

// Dawns search as rises and dusks as sets at the same depression. The tests pick kEvents[3], [4]
// and [5] by index as rise, transit and set, so reordering the rows changes what they test.
const Event kEvents[] = {
    {kEventAstronomicalDawn, SE_CALC_RISE, -18}, {kEventNauticalDawn, SE_CALC_RISE, -12},
    {kEventCivilDawn, SE_CALC_RISE, -6},         {kEventRise, SE_CALC_RISE, -0.61},
    {kEventTransit, SE_CALC_MTRANSIT, 0},        {kEventSet, SE_CALC_SET, -0.61},
    {kEventCivilDusk, SE_CALC_SET, -6},          {kEventNauticalDusk, SE_CALC_SET, -12},
    {kEventAstronomicalDusk, SE_CALC_SET, -18},
};

class RiseSetTest : public ::testing::Test {
 protected:
  void SetUp() override { swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR)); }
  // OracleEvent and the midnight-sun test override the oracle's delta T. Restoring the automatic
  // value here keeps that override from leaking into the next test.
  void TearDown() override {
    swe_set_delta_t_userdef(SE_DELTAT_AUTOMATIC);
    swe_close();
  }

  // The run's request: UTC epochs, the observer, the usual models.
  static PositionRequest RunRequest(const Site& site, double jdUtc, int32_t scale = kScaleUtc) {
    // Each request is for the Sun with the epoch in Julian centuries from the UTC Julian date. The
    // site's east longitude is passed negated, in radians.
    PositionRequest r = testing::MakeRequest(1, kBodySun, testing::CenturiesFromJulianDate(jdUtc));
    r.timeScale = scale;
    r.observer = InitObserver(-site.lonEast * kDeg, site.lat * kDeg, site.height);
    return r;
  }

  // Builds a new context for every call from the shared engine and the request's own models and
  // scale. The found instant comes back in centuries, and the result is false when there is no
  // event.
  static bool Find(const PositionRequest& run, int32_t body, int kind, double T, double& event) {
    RiseSetContext c = InitRiseSet(testing::SharedEngine(), run, run.models, testing::DataDirectory(), run.timeScale);
    return FindEvent(c, 1, body, kind, T, event);
  }

  // Next event after jdUt by the oracle, with the engine's delta T.
  static bool OracleEvent(const Site& site, int body, const Event& e, double jdUt, double& when) {
    // The engine's delta T is in seconds, so dividing by 86400 gives the days the oracle takes.
    // With the same delta T on both sides, a disagreement can only come from the searches.
    swe_set_delta_t_userdef(DeltaT(testing::CenturiesFromJulianDate(jdUt)) / 86400.0);
    double geopos[3] = {site.lonEast, site.lat, site.height};
    char error[256] = {};
    // Disc centre and no refraction make the altitude column a geometric altitude of the centre,
    // the same quantity the engine's kinds use.
    const int flags = e.oracleFlags | SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;
    // The oracle searches forward from jdUt. Any nonzero return, including the circumpolar case,
    // is reported as no event.
    const int got = swe_rise_trans_true_hor(jdUt, body, nullptr, SEFLG_SWIEPH, flags, geopos, 0, 0, e.altitude,
                                            &when, error);
    return got == 0;
  }
};

// The sites lie in both hemispheres, east and west of Greenwich, and from near sea level to over
// 1600 m, so their local days begin at different UT hours.
const Site kSites[] = {
    {"Paris", 2.35, 48.85, 35},
    {"Sydney", 151.21, -33.87, 58},
    {"Santiago", -70.67, -33.45, 570},
    {"Denver", -104.99, 39.74, 1609},
};

TEST_F(RiseSetTest, SunEventsAgreeWithTheOracle) {
  int compared = 0;
  double worst = 0;
  for (const Site& site : kSites) {
    // Each jd0 ends in .5, so it is 0h UT. The engine starts mid-day at jd0 + 0.4 but must answer
    // inside [jd0, jd0 + 1), while the oracle starts at jd0 to find that day's first event.
    for (double jd0 : {2451180.5, 2455340.5, 2460000.5, 2431100.5}) {  // 1999-01, 2010-05, 2023-02, 1943-09
      for (const Event& e : kEvents) {
        const PositionRequest run = RunRequest(site, jd0 + 0.4);
        double event = 0;
        ASSERT_TRUE(Find(run, kBodySun, e.kind, run.epoch, event)) << site.name << " " << e.kind;
        // Centuries to Julian date: T = 0 gives 2451545.0.
        const double jdEvent = event * 36525.0 + 2451545.0;
        EXPECT_GE(jdEvent, jd0);
        EXPECT_LT(jdEvent, jd0 + 1);
        double when = 0;
        // A day without the event (the Sun never that low) has nothing to compare.
        if (!OracleEvent(site, SE_SUN, e, jd0, when) || when >= jd0 + 1) continue;
        EXPECT_NEAR(jdEvent, when, 1.0 * kMinute) << site.name << " JD " << jd0 << " event " << e.kind;
        worst = std::max(worst, std::fabs(jdEvent - when) / kMinute);
        ++compared;
      }
    }
  }
  // 4 sites × 4 days × 9 events give 144 cases, so at most 23 may be skipped for lack of a
  // twilight.
  EXPECT_GT(compared, 120);
  std::printf("Sun events: %d compared, worst %.2f min\n", compared, worst);
}

TEST_F(RiseSetTest, MoonEventsAgreeWithTheOracle) {
  int compared = 0;
  double worst = 0;
  for (const Site& site : kSites) {
    for (int d = 0; d < 10; ++d) {
      const double jd0 = 2458849.5 + 37 * d;  // 2020 onwards, every phase
      // The Moon is checked only for rise, transit and set. The engine starts at jd0 + 0.7, and
      // its answer is only judged once the oracle's event passes the filters below.
      for (const Event& e : {kEvents[3], kEvents[4], kEvents[5]}) {
        const PositionRequest run = RunRequest(site, jd0 + 0.7);
        double event = 0;
        const bool found = Find(run, kBodyMoon, e.kind, run.epoch, event);
        double when = 0;
        if (!OracleEvent(site, SE_MOON, e, jd0, when)) continue;
        // Only days with the event well inside them: the method has no answer at the edges.
        if (when < jd0 + 0.05 || when > jd0 + 0.95) continue;
        ASSERT_TRUE(found) << site.name << " JD " << jd0 << " event " << e.kind;
        const double jdEvent = event * 36525.0 + 2451545.0;
        EXPECT_NEAR(jdEvent, when, 2.0 * kMinute) << site.name << " JD " << jd0 << " event " << e.kind;
        worst = std::max(worst, std::fabs(jdEvent - when) / kMinute);
        ++compared;
      }
    }
  }
  // 4 sites × 10 days × 3 events give 120 cases, of which more than 80 must be compared.
  EXPECT_GT(compared, 80);
  std::printf("Moon events: %d compared, worst %.2f min\n", compared, worst);
}

TEST_F(RiseSetTest, MidnightSunRisesAndSetsAtTheLowerCulmination) {
  const Site north{"70N", 19.0, 70.0, 0};
  const double jd0 = 2460117.5;  // 2023-06-21
  double lower = 0;
  double geopos[3] = {north.lonEast, north.lat, 0};
  char error[256] = {};
  swe_set_delta_t_userdef(DeltaT(testing::CenturiesFromJulianDate(jd0)) / 86400.0);
  // The oracle's lower culmination (SE_CALC_ITRANSIT) after 0h is the reference. The loop below
  // expects every kind asked for on this day to succeed and land on that instant.
  ASSERT_EQ(swe_rise_trans(jd0, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_ITRANSIT, geopos, 0, 0, &lower, error), 0);
  // The oracle agrees that the Sun does not set.
  double none = 0;
  // kEvents[5] is the set, which the oracle cannot find on this day.
  EXPECT_EQ(OracleEvent(north, SE_SUN, kEvents[5], jd0, none), false);
  const PositionRequest run = RunRequest(north, jd0 + 0.5);
  for (int kind : {kEventRise, kEventSet, kEventCivilDawn, kEventAstronomicalDusk}) {
    double event = 0;
    ASSERT_TRUE(Find(run, kBodySun, kind, run.epoch, event)) << kind;
    EXPECT_NEAR(event * 36525.0 + 2451545.0, lower, 1.0 * kMinute) << kind;
  }
}

// Epochs at 0h, noon and 23h of one UT day must give the same rise bit for bit, so the answer
// depends on the day alone. A Paris sunrise falls before jd0 + 0.5.
TEST_F(RiseSetTest, SearchStaysInTheDayOfTheEpoch) {
  const Site paris = kSites[0];
  for (double jd0 : {2451180.5, 2446895.5, 2415385.5}) {  // 1999, 1987, 1900
    double atNoon = 0, lateEvening = 0, midnight = 0;
    const PositionRequest noon = RunRequest(paris, jd0 + 0.5);
    ASSERT_TRUE(Find(noon, kBodySun, kEventRise, noon.epoch, atNoon));
    const PositionRequest evening = RunRequest(paris, jd0 + 23.0 / 24.0);
    ASSERT_TRUE(Find(evening, kBodySun, kEventRise, evening.epoch, lateEvening));
    const PositionRequest start = RunRequest(paris, jd0);
    ASSERT_TRUE(Find(start, kBodySun, kEventRise, start.epoch, midnight));
    EXPECT_EQ(atNoon, lateEvening);
    EXPECT_EQ(atNoon, midnight);
    const double jdEvent = atNoon * 36525.0 + 2451545.0;
    EXPECT_GT(jdEvent, jd0);
    EXPECT_LT(jdEvent, jd0 + 0.5);
  }
}

TEST_F(RiseSetTest, TtDayStartsAtZeroHoursTt) {
  const Site paris = kSites[0];
  const double jd0 = 2460000.5;
  const PositionRequest utc = RunRequest(paris, jd0 + 0.5, kScaleUtc);
  // The same numeric epoch, read once as UTC and once as TT. The Paris transit near noon lies in
  // both days, so the two answers should differ only by delta T.
  const PositionRequest tt = RunRequest(paris, jd0 + 0.5, kScaleTt);
  double inUtc = 0, inTt = 0;
  ASSERT_TRUE(Find(utc, kBodySun, kEventTransit, utc.epoch, inUtc));
  ASSERT_TRUE(Find(tt, kBodySun, kEventTransit, tt.epoch, inTt));
  // DeltaT takes centuries and returns seconds, so dividing by 86400 gives days. The tolerance
  // below is 2 seconds.
  const double deltaT = DeltaT(utc.epoch) / 86400.0;  // days
  EXPECT_NEAR((inTt - inUtc) * 36525.0, deltaT, 2.0 / 86400.0);
}

TEST_F(RiseSetTest, RefusedSearches) {
  const PositionRequest run = RunRequest(kSites[0], 2460000.5);
  double event = 0;
  // Event kinds -1 and 9, time scale 4 and sidereal model 3 are all expected to be refused with
  // false.
  for (int kind : {-1, 9}) EXPECT_FALSE(Find(run, kBodySun, kind, run.epoch, event));
  PositionRequest badScale = run;
  badScale.timeScale = 4;
  EXPECT_FALSE(Find(badScale, kBodySun, kEventRise, run.epoch, event));
  PositionRequest badSidereal = run;
  badSidereal.models.sidereal = 3;
  EXPECT_FALSE(Find(badSidereal, kBodySun, kEventRise, run.epoch, event));
  // The Earth seen from the Earth never rises.
  EXPECT_FALSE(Find(run, kBodyEarth, kEventRise, run.epoch, event));
  // No position at all (no theory files): nothing found, no crash.
  PositionEngine engine;
  // A fresh engine whose data directory does not exist must make FindEvent return false.
  RiseSetContext c = InitRiseSet(engine, run, run.models, "/nonexistent/", kScaleUtc);
  EXPECT_FALSE(FindEvent(c, 1, kBodyMoon, kEventRise, run.epoch, event));
}

TEST_F(RiseSetTest, EngineIsPointedBackToItsRequest) {
  PositionEngine& engine = testing::SharedEngine();
  PositionRequest own = RunRequest(kSites[1], 2460000.5);
  engine.SetRequest(&own, testing::DataDirectory());
  const PositionRequest before = own;
  double event = 0;
  RiseSetContext c = InitRiseSet(engine, own, own.models, testing::DataDirectory(), own.timeScale);
  ASSERT_TRUE(FindEvent(c, 1, kBodyMoon, kEventTransit, own.epoch, event));
  // After the search, the engine still points at the caller's request, and that request's epoch
  // and body are unchanged.
  EXPECT_EQ(engine.Request(), &own);
  EXPECT_EQ(own.epoch, before.epoch);
  EXPECT_EQ(own.bodyId, before.bodyId);
}

}  // namespace
}  // namespace orbitane
