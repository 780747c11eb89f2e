// ΔT "Standard 1", TDB - TT "1990l" and the resolution of a request's epoch.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>

#include "engine/time_scales.h"

namespace orbitane {
namespace {

double CenturiesOfYear(double year) { return (year - 2000.0) / 100.0; }

TEST(DeltaT, ValuesAtTheOriginsOfThePolynomials) {
  // Where the reduced variable is 0 the value is the published constant term.
  const struct {
    double year;
    double seconds;
  } cases[] = {{2000, 63.86}, {1975, 45.45}, {1950, 29.07}, {1000, 1574.2}, {0, 10583.6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_NEAR(DeltaT(CenturiesOfYear(c.year)), c.seconds, 1e-3);  // float precision
  }
  // The long-term parabola: -20 + 32 u^2, u = (y - 1820) / 100.
  EXPECT_NEAR(DeltaT(CenturiesOfYear(-1000)), -20 + 32 * 28.2 * 28.2, 0.01);
}

TEST(DeltaT, IsASinglePrecisionValue) {
  for (double T : {-30.0, -5.0, -1.23456, 0.1234567, 0.5, 2.0, 12.0}) {
    const double dt = DeltaT(T);
    EXPECT_EQ(static_cast<double>(static_cast<float>(dt)), dt) << T;
  }
}

TEST(DeltaT, IsContinuousAcrossTheIntervalBounds) {
  // Closed on the right: the bound itself belongs to the interval below it.
  const struct {
    double year;
    double tolerance;  // seconds
  } bounds[] = {{1961, 0.05}, {1986, 0.05}, {2005, 0.05}, {2050, 0.05}, {1941, 0.05},
                {1920, 0.1},  {1900, 0.1},  {1860, 0.1},  {1800, 0.05}, {1700, 0.2},
                {1600, 1.0},  {500, 1.0},   {-500, 1.0}};
  for (const auto& b : bounds) {
    SCOPED_TRACE(b.year);
    const double below = DeltaT(CenturiesOfYear(b.year));
    const double above = DeltaT(CenturiesOfYear(b.year + 0.002));
    EXPECT_NEAR(below, above, b.tolerance);
  }
  // Beyond 2150 only, the lunar secular-acceleration correction comes in as a step.
  const double step = 0.000012932 * 195.0 * 195.0;
  EXPECT_NEAR(DeltaT(CenturiesOfYear(2150)) - DeltaT(CenturiesOfYear(2150.002)), step, 0.01);
}

TEST(TdbMinusTt, AgreesWithTheFullSeriesOfErfaWithinTheOmittedTerms) {
  // The four terms kept leave out terms of at most a few microseconds each.
  for (double T = -20.0; T <= 20.0; T += 0.0137) {
    const double full = eraDtdb(2451545.0, T * 36525.0, 0.0, 0.0, 0.0, 0.0) * 1e6;
    ASSERT_NEAR(TdbMinusTt(T), full, 40.0) << T;
  }
  EXPECT_NEAR(TdbMinusTt(0.0), 1656.674564 * std::sin(6.2400542) + 22.417471 * std::sin(4.2969774) +
                                   13.839792 * std::sin(6.1969044),
              1e-9);
}

PositionRequest MakeRequest(int32_t scale, double T, int32_t deltaT, int32_t tdbMinusTt) {
  PositionRequest request;
  request.requestKind = kRequestKindPosition;
  request.timeScale = scale;
  request.epoch = T;
  request.models.deltaT = deltaT;
  request.models.tdbMinusTt = tdbMinusTt;
  return request;
}

constexpr double kSecondInCenturies = 1.0 / 86400.0 / 36525.0;

TEST(ResolveEpoch, FollowsTheScaleAndTheTwoModels) {
  const double T = 0.2;
  const double dt = DeltaT(T) * kSecondInCenturies;
  const double ttFromUtc = T + dt;
  const struct {
    int32_t scale, deltaT, tdbMinusTt;
    double tdb;
    bool utcKept;
  } cases[] = {
      {kScaleUtc, 1, 1, ttFromUtc + TdbMinusTt(ttFromUtc) * 1e-6 * kSecondInCenturies, true},
      {kScaleUtc, 0, 1, T + TdbMinusTt(T) * 1e-6 * kSecondInCenturies, true},  // UTC = TT
      {kScaleUtc, 1, 2, ttFromUtc, true},                                        // TT = TDB
      {kScaleUtc, 9, 0, T, true},  // an unknown time model: no correction
      {kScaleTt, 1, 1, T + TdbMinusTt(T) * 1e-6 * kSecondInCenturies, false},
      {kScaleTt, 1, 0, T, false},
      {kScaleTdb, 1, 1, T, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " " << c.deltaT << " " << c.tdbMinusTt);
    PositionRequest request = MakeRequest(c.scale, T, c.deltaT, c.tdbMinusTt);
    ASSERT_TRUE(ResolveEpoch(request));
    EXPECT_TRUE(request.tdbResolved);
    EXPECT_EQ(request.epochTdb, c.tdb);
    EXPECT_EQ(request.utcKept, c.utcKept);
    if (c.utcKept) {
      EXPECT_EQ(request.epochUtc, T);
    }
  }
  // ΔT of about a minute moves the epoch by about that much.
  PositionRequest request = MakeRequest(kScaleUtc, T, 1, 2);
  ASSERT_TRUE(ResolveEpoch(request));
  EXPECT_NEAR((request.epochTdb - T) / kSecondInCenturies, 69.0, 10.0);
}

TEST(ResolveEpoch, RefusesOtherScalesAndRequestKinds) {
  for (int32_t scale : {0, 4, -1}) {
    PositionRequest request = MakeRequest(scale, 0.1, 1, 1);
    EXPECT_FALSE(ResolveEpoch(request));
    EXPECT_FALSE(request.tdbResolved);
  }
  PositionRequest request = MakeRequest(kScaleTt, 0.1, 1, 1);
  request.requestKind = 1;
  EXPECT_FALSE(ResolveEpoch(request));
  EXPECT_FALSE(request.tdbResolved);
}

TEST(ResolveEpoch, IsDoneOncePerRequestUntilTheCacheIsCleared) {
  PositionRequest request = MakeRequest(kScaleUtc, 0.1, 1, 1);
  ASSERT_TRUE(ResolveEpoch(request));
  const double first = request.epochTdb;
  request.epochTdb -= 1e-9;  // as a light-time step does
  request.epoch = 0.3;
  ASSERT_TRUE(ResolveEpoch(request));
  EXPECT_EQ(request.epochTdb, first - 1e-9);
  EXPECT_EQ(request.epochUtc, 0.1);
  request.ClearCache();
  ASSERT_TRUE(ResolveEpoch(request));
  EXPECT_EQ(request.epochUtc, 0.3);
  EXPECT_GT(request.epochTdb, 0.3);
}

}  // namespace
}  // namespace orbitane
