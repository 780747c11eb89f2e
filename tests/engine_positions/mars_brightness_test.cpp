// Mars' corrections of the 2018 magnitudes for its central meridian and season: the tables,
// their interpolation, the published test rows, and the sub-point longitudes the engine
// derives from its own positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/mars_brightness.h"
#include "engine/physical.h"
#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::kDeg;

TEST(MarsBrightness, TheInterpolationGoesThroughTheTableAndRoundTheCircle) {
  // Tabulated values (every 10 degrees) are returned as they stand.
  const struct {
    double angle, rotation, season;
  } rows[] = {{0, 0.036, -0.029}, {60, 0.000, -0.014}, {120, -0.060, -0.036}, {290, 0.027, 0.087}, {350, 0.034, -0.017}};
  for (const auto& r : rows) {
    EXPECT_NEAR(MarsRotationCorrection(r.angle), r.rotation, 1e-12) << r.angle;
    EXPECT_NEAR(MarsSeasonCorrection(r.angle), r.season, 1e-12) << r.angle;
    EXPECT_NEAR(MarsRotationCorrection(r.angle + 360), r.rotation, 1e-12) << r.angle;
    EXPECT_NEAR(MarsSeasonCorrection(r.angle - 720), r.season, 1e-12) << r.angle;
  }
  // Continuous through 360, and between the rows within the range of its neighbours' values
  // (the curve is smooth at the table's scale).
  EXPECT_NEAR(MarsRotationCorrection(359.9999), MarsRotationCorrection(0), 1e-5);
  EXPECT_NEAR(MarsSeasonCorrection(359.9999), MarsSeasonCorrection(0), 1e-5);
  for (double a = 0; a < 360; a += 0.5) {
    EXPECT_LT(std::fabs(MarsRotationCorrection(a)), 0.07) << a;
    EXPECT_LT(std::fabs(MarsSeasonCorrection(a)), 0.1) << a;
  }
  // The mean of two longitudes on either side of 0 lies near 0, not near 180.
  EXPECT_NEAR(MarsEffectiveCentralMeridian(350, 20), 5, 1e-12);
  EXPECT_NEAR(MarsEffectiveCentralMeridian(20, 350), 5, 1e-12);
  EXPECT_NEAR(MarsEffectiveCentralMeridian(100, 200), 150, 1e-12);
}

TEST(MarsBrightness, ThePapersTestRowsWithinAThousandth) {
  // The authors' test rows: distances (au), phase angle, sub-Earth and sub-solar west
  // longitudes and heliocentric ecliptic longitude (degrees), and their magnitude.
  const struct {
    const char* date;
    double r, delta, phase, subEarth, subSun, eclipticLongitude, magnitude;
  } rows[] = {
      {"2003-08-28", 1.381191244505, 0.37274381097911, 4.8948, 329.27, 330.76, 334.4996, -2.862},
      {"2004-07-19", 1.664150453905, 2.58995164518460, 11.5877, 76.84, 64.66, 147.3485, 1.788},
      {"2018-02-11, seen from Jupiter", 1.591952180003, 3.85882552272013, 167.9000, 29.50, 221.11, 212.8886, 8.977},
  };
  for (const auto& row : rows) {
    MagnitudeGeometry g;
    g.marsFace = true;
    g.marsCentralMeridian = MarsEffectiveCentralMeridian(row.subEarth, row.subSun);
    g.marsSolarLongitude = row.eclipticLongitude - 85;
    float m = 0;
    ASSERT_TRUE(VisualMagnitude2018(1, kBodyMars, row.phase * kDeg, row.r, row.delta, g, m));
    EXPECT_NEAR(m, row.magnitude, 0.001) << row.date;
  }
}

TEST(MarsBrightness, SubPointsFromTheEnginesPositions) {
  // The engine's Mars of 2003-08-28 0h UT (the first test row, whose geometry comes from a
  // numerical ephemeris): sub-Earth and sub-solar longitudes within half a degree (Mars
  // turns 14.6 degrees an hour), Ls within a tenth of a degree.
  const double jdTt = 2452879.5 + 64.5 / 86400;
  PositionRequest r = testing::MakeRequest(1, kBodyMars, testing::CenturiesFromJulianDate(jdTt));
  r.system = kSystemAstrometricJ2000;
  r.plane = kPlaneEquatorial;
  r.coordinateType = kCoordRectangular;
  PositionEngine& engine = testing::SharedEngine();
  Vector3 mars, sun;
  double delta = 0, length = 0;
  engine.SetRequest(&r, testing::DataDirectory());
  ASSERT_EQ(engine.ComputeRectangular(mars, delta), EngineStatus::Ok);
  r.bodyId = kBodySun;
  r.ClearCache();
  engine.SetRequest(&r, testing::DataDirectory());
  ASSERT_EQ(engine.ComputeRectangular(sun, length), EngineStatus::Ok);
  const double days = jdTt - 2451545.0 - delta / 299792458.0 / 86400;
  const double subEarth = MarsSubLongitude(mars, days), subSun = MarsSubLongitude(mars - sun, days);
  std::printf("Mars 2003-08-28 0h UT: sub-Earth %.2f, sub-solar %.2f, Ls %.2f degrees\n", subEarth, subSun,
              MarsSolarLongitude(mars - sun));
  EXPECT_NEAR(subEarth, 329.27, 0.5);
  EXPECT_NEAR(subSun, 330.76, 0.5);
  EXPECT_NEAR(MarsSolarLongitude(mars - sun), 334.4996 - 85, 0.1);

  // And the whole magnitude, as a document shows it: the paper's -2.862 within a hundredth.
  r = testing::MakeRequest(1, kBodyMars, testing::CenturiesFromJulianDate(jdTt));
  r.models.magnitude = kMagnitude2018;
  engine.SetRequest(&r, testing::DataDirectory());
  PhysicalQuantities q;
  ASSERT_TRUE(ComputePhysical(engine, q));
  EXPECT_NEAR(q.magnitude, -2.862, 0.01);
}

}  // namespace
}  // namespace orbitane
