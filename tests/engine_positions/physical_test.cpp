// Elongation, phase, fraction, diameter and magnitude, with the oracle library's values
// where it has them.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>

#include "engine/physical.h"
#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::kDeg;

bool SameRequest(const PositionRequest& a, const PositionRequest& b) {
  const ModelSet &m = a.models, &n = b.models;
  const ObserverSite &o = a.observer, &p = b.observer;
  return a.bodyKind == b.bodyKind && a.bodyId == b.bodyId && a.requestKind == b.requestKind &&
         a.centre == b.centre && a.frame == b.frame && a.plane == b.plane && a.coordinateType == b.coordinateType &&
         a.system == b.system && a.timeScale == b.timeScale && m.precession == n.precession &&
         m.nutation == n.nutation && m.tdbMinusTt == n.tdbMinusTt && m.deltaT == n.deltaT &&
         m.sidereal == n.sidereal && o.longitude == p.longitude && o.latitude == p.latitude &&
         o.height == p.height && o.rhoSinPhi == p.rhoSinPhi && o.rhoCosPhi == p.rhoCosPhi && a.epoch == b.epoch &&
         a.epochTdb == b.epochTdb && a.epochUtc == b.epochUtc && a.siderealTime == b.siderealTime &&
         a.tdbResolved == b.tdbResolved && a.utcKept == b.utcKept && a.siderealDone == b.siderealDone;
}

PositionRequest Zeroed(int32_t kind, int32_t body, double jdTt) {
  PositionRequest r;
  const PositionRequest made = testing::MakeRequest(kind, body, testing::CenturiesFromJulianDate(jdTt));
  r.bodyKind = made.bodyKind;
  r.bodyId = made.bodyId;
  r.requestKind = made.requestKind;
  r.centre = kCentreTopocentric;
  r.frame = made.frame;
  r.plane = made.plane;
  r.coordinateType = kCoordHorizontal;
  r.system = made.system;
  r.timeScale = made.timeScale;
  r.models = made.models;
  r.observer = InitObserver(-2.35 * kDeg, 48.85 * kDeg, 35);
  r.epoch = made.epoch;
  return r;
}

bool Physical(PositionRequest& r, PhysicalQuantities& q, const std::string& dir = testing::DataDirectory()) {
  PositionEngine& engine = testing::SharedEngine();
  engine.SetRequest(&r, dir);
  const PositionRequest before = r;
  const bool ok = ComputePhysical(engine, q);
  EXPECT_TRUE(SameRequest(before, r)) << "request changed";
  EXPECT_EQ(engine.Request(), &r);
  return ok;
}

TEST(Physical, EarthNeedsNoComputation) {
  PositionEngine engine;  // nothing loaded, and no data folder
  PositionRequest r = Zeroed(1, kBodyEarth, 2451545.0);
  engine.SetRequest(&r, "/nonexistent/");
  PhysicalQuantities q;
  ASSERT_TRUE(ComputePhysical(engine, q));
  EXPECT_EQ(q.elongation, 0);
  EXPECT_EQ(q.phaseAngle, 0);
  EXPECT_EQ(q.illuminatedFraction, 1);
  EXPECT_EQ(q.apparentDiameter, 0);
  EXPECT_EQ(q.magnitude, -99.99f);
  EXPECT_FALSE(engine.Theories().Vsop().IsLoadAttempted());
}

TEST(Physical, FailureLeavesTheRequestAsItWas) {
  PositionEngine engine;
  PositionRequest r = Zeroed(1, kBodyMoon, 2451545.0);
  engine.SetRequest(&r, "/nonexistent/");
  const PositionRequest before = r;
  PhysicalQuantities q;
  q.magnitude = 42;
  EXPECT_FALSE(ComputePhysical(engine, q));
  EXPECT_EQ(q.magnitude, 42);
  EXPECT_TRUE(SameRequest(before, r));
  EXPECT_EQ(engine.Request(), &r);
}

TEST(Physical, SunDiameterFollowsItsDistance) {
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  for (double jd : {2451545.0, 2451730.5, 2455290.5}) {  // January, July, early April
    PositionRequest r = Zeroed(1, kBodySun, jd);
    PhysicalQuantities q;
    ASSERT_TRUE(Physical(r, q));
    double xx[6];
    char error[256];
    ASSERT_GE(swe_calc(jd, SE_SUN, SEFLG_SWIEPH, xx, error), 0);
    EXPECT_NEAR(q.apparentDiameter, 2 * std::atan(696000000.0 / (xx[2] * kMetresPerAu)), 2e-7);
    EXPECT_EQ(q.magnitude, -26.7f);
    EXPECT_EQ(q.illuminatedFraction, 1);
    EXPECT_EQ(q.elongation, 0);
  }
  // At one astronomical unit: about 0.533 degrees.
  EXPECT_NEAR(2 * std::atan(696000000.0 / kMetresPerAu) / kDeg, 0.533, 0.001);
  swe_close();
}

TEST(Physical, FullMoon) {
  // Total lunar eclipse of 2000-01-21, 04:44 TT: the Moon almost exactly opposite the Sun.
  PositionRequest r = Zeroed(1, kBodyMoon, 2451564.697);
  PhysicalQuantities q;
  ASSERT_TRUE(Physical(r, q));
  EXPECT_LT(q.phaseAngle, 1.0 * kDeg);
  EXPECT_GT(q.illuminatedFraction, 0.9999);
  EXPECT_NEAR(std::fabs(q.elongation), 180 * kDeg, 1.0 * kDeg);
  // Near perigee (about 56.6 Earth radii): a little brighter than -12.6.
  EXPECT_NEAR(q.magnitude, -12.6 - 5 * std::log10(3600.0 / (56.6 * 56.6)), 0.1);
  float atSixty = 0;
  ASSERT_TRUE(VisualMagnitude(1, kBodyMoon, 0, 60, 60, 0, atSixty));
  EXPECT_NEAR(atSixty, -12.63, 0.01);
}

TEST(Physical, ElongationIsSigned) {
  // Venus at its greatest eastern elongation (evening star), 2020-03-24: 46 degrees east.
  PositionRequest r = Zeroed(1, kBodyVenus, 2458932.5);
  PhysicalQuantities q;
  ASSERT_TRUE(Physical(r, q));
  EXPECT_NEAR(q.elongation / kDeg, -46.0, 1.5);
  EXPECT_NEAR(q.illuminatedFraction, 0.5, 0.05);
  // Greatest western elongation (morning star), 2020-08-13: positive.
  r = Zeroed(1, kBodyVenus, 2459074.5);
  ASSERT_TRUE(Physical(r, q));
  EXPECT_NEAR(q.elongation / kDeg, 45.8, 1.5);
}

// Oracle distances (metres): Earth-body (apparent, or geometric for the Moon) and Sun-body.
void OracleDistances(double jd, int body, double& delta, double& r) {
  double xx[6];
  char error[256];
  const int geometric = body == SE_MOON ? SEFLG_TRUEPOS : 0;
  ASSERT_GE(swe_calc(jd, body, SEFLG_SWIEPH | geometric, xx, error), 0);
  delta = xx[2] * kMetresPerAu;
  ASSERT_GE(swe_calc(jd, body, SEFLG_SWIEPH | SEFLG_HELCTR, xx, error), 0);
  r = xx[2] * kMetresPerAu;
}

TEST(Physical, PhaseFractionDiameterAndMagnitudeAgreeWithTheOracle) {
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  const struct {
    int32_t kind, id;
    int oracle;
  } bodies[] = {
      {1, kBodyMercury, SE_MERCURY}, {1, kBodyVenus, SE_VENUS},   {1, kBodyMars, SE_MARS},
      {1, kBodyJupiter, SE_JUPITER}, {1, kBodySaturn, SE_SATURN}, {1, kBodyUranus, SE_URANUS},
      {1, kBodyNeptune, SE_NEPTUNE}, {1, kBodyMoon, SE_MOON},     {2, kBodyPluto, SE_PLUTO},
  };
  for (const auto& b : bodies) {
    for (double jd : {2451545.0, 2452640.5, 2455081.5, 2459580.5}) {  // 2000, 2003, 2009, 2022
      PositionRequest r = Zeroed(b.kind, b.id, jd);
      PhysicalQuantities q;
      ASSERT_TRUE(Physical(r, q));
      double attr[20];
      char error[256];
      ASSERT_GE(swe_pheno(jd, b.oracle, SEFLG_SWIEPH, attr, error), 0);
      // Our phase comes from geometric places (no light time): Venus near the Earth moves
      // its phase angle by a few hundredths of a degree during the light time.
      EXPECT_NEAR(q.phaseAngle / kDeg, attr[0], 0.05) << b.id << " " << jd;
      EXPECT_NEAR(q.illuminatedFraction, attr[1], 5e-4) << b.id << " " << jd;
      // The oracle's elongation is the unsigned angular distance; ours is the difference in
      // longitude, which differs from it by the latitudes only.
      EXPECT_NEAR(std::fabs(q.elongation) / kDeg, attr[2], b.id == kBodyMoon ? 5.5 : 2.0) << b.id << " " << jd;
      double delta = 0, sunDistance = 0;
      OracleDistances(jd, b.oracle, delta, sunDistance);
      float diameter = 0;
      ASSERT_TRUE(BodyDiameter(b.kind, b.id, diameter));
      EXPECT_NEAR(q.apparentDiameter / (2 * std::atan(diameter / 2 / delta)), 1, 5e-5) << b.id << " " << jd;
      // The magnitude laws are the program's own (the oracle uses newer ones); fed with the
      // oracle's geometry they must give our magnitude. Saturn has its own test below.
      if (b.kind == 1 && b.id == kBodySaturn) continue;
      const bool moon = b.kind == 1 && b.id == kBodyMoon;
      const double rPrime = moon ? delta / kEarthEquatorialRadius : sunDistance / kMetresPerAu;
      const double deltaPrime = moon ? delta / kEarthEquatorialRadius : delta / kMetresPerAu;
      float expected = 0;
      ASSERT_TRUE(VisualMagnitude(b.kind, b.id, attr[0] * kDeg, rPrime, deltaPrime, 0, expected));
      EXPECT_NEAR(q.magnitude, expected, 0.01) << b.id << " " << jd;
    }
  }
  swe_close();
}

TEST(Physical, SaturnMagnitudeFollowsItsRings) {
  // The oracle's newer Saturn law is about 0.2 magnitude brighter than ours for the globe,
  // and the offset stays the same with the rings open or edge-on; a ring tilt taken in the
  // wrong axes (ecliptic angles against an equatorial pole) moves it by up to 0.77.
  swe_set_ephe_path(const_cast<char*>(ORBITANE_SWE_EPHE_DIR));
  for (double jd : {2452640.5, 2455078.5, 2456000.5, 2458300.5, 2460300.5}) {
    PositionRequest r = Zeroed(1, kBodySaturn, jd);
    PhysicalQuantities q;
    ASSERT_TRUE(Physical(r, q));
    double attr[20];
    char error[256];
    ASSERT_GE(swe_pheno(jd, SE_SATURN, SEFLG_SWIEPH, attr, error), 0);
    EXPECT_NEAR(q.magnitude - attr[4], 0.2, 0.1) << jd;
  }
  swe_close();
}

TEST(Physical, SaturnRingFactorFollowsTheRingTilt) {
  // Rings edge-on seen from the Earth on 2009-09-04, widely open (B about -26 degrees) in
  // early 2003.
  const struct {
    double jd, sinB;
  } cases[] = {{2455078.5, 0.0}, {2452640.5, std::sin(25.7 * kDeg)}, {2456000.5, std::sin(14.4 * kDeg)}};
  for (const auto& c : cases) {
    PositionRequest r = testing::MakeRequest(1, kBodySaturn, testing::CenturiesFromJulianDate(c.jd));
    r.coordinateType = kCoordRectangular;
    r.plane = kPlaneEquatorial;
    r.system = kSystemAstrometricJ2000;
    PositionEngine& engine = testing::SharedEngine();
    engine.SetRequest(&r, testing::DataDirectory());
    Vector3 v;
    double d = 0;
    ASSERT_EQ(engine.ComputeRectangular(v, d), EngineStatus::Ok);
    EXPECT_NEAR(SaturnRingFactor(v, r.epoch), c.sinB, 0.02) << c.jd;
  }
}

TEST(Physical, DiametersAndMagnitudeTable) {
  float d = 0;
  EXPECT_TRUE(BodyDiameter(1, kBodySun, d));
  EXPECT_EQ(d, 1392000000.0f);
  EXPECT_TRUE(BodyDiameter(2, kBodyPluto, d));
  EXPECT_EQ(d, 2390000.0f);
  EXPECT_FALSE(BodyDiameter(1, 3, d));
  EXPECT_FALSE(BodyDiameter(3, 1, d));
  float m = 1;
  EXPECT_FALSE(VisualMagnitude(1, kBodyEarth, 0, 1, 1, 0, m));
  EXPECT_EQ(m, 0);
  EXPECT_TRUE(VisualMagnitude(1, kBodyJupiter, 0.1, 5, 4, 0, m));
  EXPECT_NEAR(m, 5 * std::log10(20.0) - 8.93, 1e-5);
  EXPECT_TRUE(VisualMagnitude(1, kBodySaturn, 5 * kDeg, 9, 8, 0.4, m));
  EXPECT_NEAR(m, 5 * std::log10(72.0) - 8.68 + 0.044 * 5 - 2.6 * 0.4 + 1.25 * 0.16, 1e-5);
  EXPECT_TRUE(VisualMagnitude(2, kBodyPluto, 1 * kDeg, 33, 32, 0, m));
  EXPECT_NEAR(m, 5 * std::log10(33.0 * 32.0) - 0.14, 1e-5);
}

}  // namespace
}  // namespace orbitane
