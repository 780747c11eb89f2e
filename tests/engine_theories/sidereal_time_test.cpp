// Sidereal time: both mean sidereal times against ERFA, the apparent sidereal time of a
// request and its cache.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>

#include "engine/sidereal_time.h"
#include "engine/time_scales.h"

namespace orbitane {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Wrapped(double angle) { return std::remainder(angle, 2 * kPi); }

TEST(SiderealTime, ValuesAtJ2000) {
  EXPECT_NEAR(Gmst1982(0), 18.697374558333333 * 15 * kPi / 180, 1e-15);
  EXPECT_NEAR(Gmst1982(0) * 180 / kPi, 280.460618375, 1e-12);
  EXPECT_NEAR(Gmst2000(0, 0), 18.697374826972222 * 15 * kPi / 180, 1e-15);
}

// The 2000 formula has the IAU 2006 rates beyond the linear term (T^2 coefficient
// 1.3915817"/15 = 0.09277211 s): it agrees with ERFA's GMST 2006 to 1e-10 rad and parts
// from ERFA's GMST 2000 (1.39667721") by up to 3e-8 rad T^2 (measured 1.07e-7 rad at
// |T| = 2). The 1982 formula agrees with ERFA to rounding (measured 6e-13 rad).
TEST(SiderealTime, MeanSiderealTimesAgreeWithErfa) {
  for (int i = -200; i <= 200; ++i) {
    const double tu = i / 100.0 + 0.00001234;
    const double tt = tu + 64.0 / 86400.0 / 36525.0;
    EXPECT_NEAR(Wrapped(Gmst1982(tu) - eraGmst82(2451545.0, tu * 36525.0)), 0.0, 1e-11) << tu;
    const double gmst = Gmst2000(tu, tt);
    EXPECT_NEAR(Wrapped(gmst - eraGmst00(2451545.0, tu * 36525.0, 2451545.0, tt * 36525.0)), 0.0,
                3e-8 * tt * tt + 1e-9)
        << tu;
    EXPECT_NEAR(Wrapped(gmst - eraGmst06(2451545.0, tu * 36525.0, 2451545.0, tt * 36525.0)), 0.0, 2e-10) << tu;
  }
}

PositionRequest RequestAt(double epoch) {
  PositionRequest r;
  r.requestKind = kRequestKindPosition;
  r.timeScale = kScaleTt;
  r.models.precession = 3;
  r.models.nutation = 2;
  r.models.deltaT = 1;
  r.models.sidereal = 1;
  r.epoch = epoch;
  return r;
}

TEST(SiderealTime, ApparentSiderealTimeAddsTheEquationOfTheEquinoxesAtUniversalTime) {
  PositionRequest r = RequestAt(0.1234);
  ASSERT_TRUE(Gast(r));
  ASSERT_TRUE(r.siderealDone);
  const double tu = r.epochTdb - DeltaT(r.epochTdb) / 86400.0 / 36525.0;
  double dpsi, deps;
  eraNut80(2451545.0, tu * 36525.0, &dpsi, &deps);
  const double expected = eraGmst82(2451545.0, tu * 36525.0) + dpsi * std::cos(eraObl80(2451545.0, tu * 36525.0) + deps);
  EXPECT_NEAR(Wrapped(r.siderealTime - expected), 0.0, 1e-10);
}

TEST(SiderealTime, ApparentSiderealTimeIsComputedOncePerRequest) {
  PositionRequest r = RequestAt(0.2);
  ASSERT_TRUE(Gast(r));
  const double first = r.siderealTime;
  r.epoch = 0.3;
  r.epochTdb = 0.3;  // a stale cache must not be recomputed until the request is cleared
  ASSERT_TRUE(Gast(r));
  EXPECT_EQ(r.siderealTime, first);
  r.ClearCache();
  ASSERT_TRUE(Gast(r));
  EXPECT_NE(r.siderealTime, first);
}

TEST(SiderealTime, OtherModelGivesZeroAndAnUnresolvableEpochFails) {
  PositionRequest r = RequestAt(0.2);
  r.models.sidereal = 3;
  ASSERT_TRUE(Gast(r));
  EXPECT_TRUE(r.siderealDone);
  EXPECT_EQ(r.siderealTime, 0.0);

  PositionRequest bad = RequestAt(0.2);
  bad.timeScale = 9;
  EXPECT_FALSE(Gast(bad));
  EXPECT_FALSE(bad.siderealDone);
}

}  // namespace
}  // namespace orbitane
