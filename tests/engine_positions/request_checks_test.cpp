// Request checks in their order, the origin table, the observer's place and the local
// coordinates, without any theory.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/observer.h"
#include "engine/position_engine.h"
#include "engine/request_checks.h"
#include "engine/spherical.h"

namespace orbitane {
namespace {

// Radians per degree.
constexpr double kDeg = std::numbers::pi / 180.0;

// Baseline that passes every check: apparent geocentric Mars, FK5 equatorial, spherical output, TT
// scale. Each case changes only a few fields of it.
PositionRequest ValidRequest() {
  PositionRequest r;
  r.bodyKind = kBodyKindSolarSystem;
  r.bodyId = kBodyMars;
  r.requestKind = kRequestKindPosition;
  r.centre = kCentreGeocentric;
  r.frame = kFrameFk5;
  r.plane = kPlaneEquatorial;
  r.coordinateType = kCoordSpherical;
  r.system = kSystemApparent;
  r.timeScale = kScaleTt;
  r.models = {8, 6, 1, 1, 2};
  return r;
}

// One check case: the entry point used, a change to the baseline, and the status ValidateRequest
// must return.
struct CheckCase {
  std::string name;
  EngineEntry entry;
  void (*change)(PositionRequest&);
  EngineStatus expected;
};

TEST(RequestChecks, RulesInTheirOrder) {
  // Cases break two rules at once, so the status shows which rule comes first. Coordinate type 0
  // comes first, then entry-versus-type, then topocentric and apparent needs, then the Earth, then
  // kind and body, and the date last. For example, epoch 500 with request kind 0 gives BadContext.
  const std::vector<CheckCase> cases = {
      {"valid spherical", EngineEntry::Spherical, [](PositionRequest&) {}, EngineStatus::Ok},
      {"type 0", EngineEntry::Spherical, [](PositionRequest& r) { r.coordinateType = 0; }, EngineStatus::Unspecified},
      // Type 0 comes before every other rule.
      {"type 0 before bad kind", EngineEntry::Rectangular,
       [](PositionRequest& r) { r.coordinateType = 0; r.requestKind = 1; r.bodyKind = 9; }, EngineStatus::Unspecified},
      {"distance through spherical", EngineEntry::Spherical, [](PositionRequest& r) { r.coordinateType = 1; },
       EngineStatus::DistanceOnly},
      {"distance through rectangular", EngineEntry::Rectangular, [](PositionRequest& r) { r.coordinateType = 1; },
       EngineStatus::DistanceOnly},
      {"rectangular through spherical", EngineEntry::Spherical, [](PositionRequest& r) { r.coordinateType = 2; },
       EngineStatus::RectangularOnly},
      {"rectangular through distance", EngineEntry::Distance, [](PositionRequest& r) { r.coordinateType = 2; },
       EngineStatus::RectangularOnly},
      {"spherical through rectangular", EngineEntry::Rectangular, [](PositionRequest&) {}, EngineStatus::SphericalOnly},
      {"hour through rectangular", EngineEntry::Rectangular, [](PositionRequest& r) { r.coordinateType = 4; },
       EngineStatus::SphericalOnly},
      {"hour geocentric", EngineEntry::Spherical, [](PositionRequest& r) { r.coordinateType = 4; },
       EngineStatus::NeedsTopocentric},
      {"horizontal geocentric mean of date", EngineEntry::Spherical,
       [](PositionRequest& r) { r.coordinateType = 5; r.system = kSystemMeanOfDate; }, EngineStatus::NeedsTopocentric},
      {"horizontal topocentric mean of date", EngineEntry::Spherical,
       [](PositionRequest& r) { r.coordinateType = 5; r.centre = kCentreTopocentric; r.system = kSystemMeanOfDate; },
       EngineStatus::NeedsApparent},
      {"topocentric true of date", EngineEntry::Spherical,
       [](PositionRequest& r) { r.centre = kCentreTopocentric; r.system = kSystemTrueOfDate; },
       EngineStatus::NeedsApparent},
      // Apparent is checked before the Earth.
      {"topocentric Earth mean of date", EngineEntry::Spherical,
       [](PositionRequest& r) { r.centre = kCentreTopocentric; r.bodyId = kBodyEarth; r.system = kSystemMeanOfDate; },
       EngineStatus::NeedsApparent},
      {"topocentric Earth", EngineEntry::Spherical,
       [](PositionRequest& r) { r.centre = kCentreTopocentric; r.bodyId = kBodyEarth; }, EngineStatus::EarthTopocentric},
      {"Earth with centre 7", EngineEntry::Spherical, [](PositionRequest& r) { r.centre = 7; r.bodyId = kBodyEarth; },
       EngineStatus::EarthTopocentric},
      {"topocentric Earth before bad kind", EngineEntry::Spherical,
       [](PositionRequest& r) { r.centre = kCentreTopocentric; r.bodyId = kBodyEarth; r.requestKind = 3; },
       EngineStatus::EarthTopocentric},
      {"request kind 1", EngineEntry::Spherical, [](PositionRequest& r) { r.requestKind = 1; }, EngineStatus::BadContext},
      {"bad kind before bad date", EngineEntry::Spherical,
       [](PositionRequest& r) { r.requestKind = 0; r.epoch = 500; }, EngineStatus::BadContext},
      {"body 3 of kind 1", EngineEntry::Spherical, [](PositionRequest& r) { r.bodyId = 3; }, EngineStatus::BadContext},
      {"body 1024 of kind 1", EngineEntry::Spherical, [](PositionRequest& r) { r.bodyId = 1024; },
       EngineStatus::BadContext},
      {"asteroid kind", EngineEntry::Spherical, [](PositionRequest& r) { r.bodyKind = 3; r.bodyId = 1; },
       EngineStatus::BadContext},
      {"comet kind", EngineEntry::Spherical, [](PositionRequest& r) { r.bodyKind = 4; r.bodyId = 1; },
       EngineStatus::BadContext},
      {"dwarf planet 2", EngineEntry::Spherical, [](PositionRequest& r) { r.bodyKind = 2; r.bodyId = 2; },
       EngineStatus::BadContext},
      {"planet after 136 centuries", EngineEntry::Spherical, [](PositionRequest& r) { r.epoch = 136.01; },
       EngineStatus::DateOutOfRange},
      {"planet before -136 centuries", EngineEntry::Spherical, [](PositionRequest& r) { r.epoch = -136.01; },
       EngineStatus::DateOutOfRange},
      {"planet at NaN", EngineEntry::Spherical, [](PositionRequest& r) { r.epoch = std::nan(""); },
       EngineStatus::DateOutOfRange},
      {"Pluto before its theory", EngineEntry::Spherical,
       [](PositionRequest& r) { r.bodyKind = 2; r.bodyId = 1; r.epoch = (2341971.4 - 2451545.0) / 36525.0; },
       EngineStatus::DateOutOfRange},
      {"Pluto after its theory", EngineEntry::Spherical,
       [](PositionRequest& r) { r.bodyKind = 2; r.bodyId = 1; r.epoch = (2488093.6 - 2451545.0) / 36525.0; },
       EngineStatus::DateOutOfRange},
  };
  // Each case starts from a fresh baseline, so changes never add up across cases.
  for (const CheckCase& c : cases) {
    PositionRequest r = ValidRequest();
    c.change(r);
    EXPECT_EQ(ValidateRequest(r, c.entry), c.expected) << c.name;
  }
}

TEST(RequestChecks, DateLimitsAreInclusiveAndTestTheInputEpoch) {
  // The limits are inclusive: exactly plus and minus 136 centuries and both Pluto endpoints pass.
  // The UTC input epoch is tested as given, so no conversion to TT can push 136.0 over the limit.
  PositionRequest r = ValidRequest();
  r.timeScale = kScaleUtc;  // the input epoch is tested, before any scale conversion
  r.epoch = 136.0;
  EXPECT_EQ(ValidateRequest(r, EngineEntry::Spherical), EngineStatus::Ok);
  r.epoch = -136.0;
  EXPECT_EQ(ValidateRequest(r, EngineEntry::Spherical), EngineStatus::Ok);
  r.bodyKind = kBodyKindDwarfPlanet;
  r.bodyId = kBodyPluto;
  r.epoch = (2341971.5 - 2451545.0) / 36525.0;
  EXPECT_EQ(ValidateRequest(r, EngineEntry::Spherical), EngineStatus::Ok);
  r.epoch = (2488093.5 - 2451545.0) / 36525.0;
  EXPECT_EQ(ValidateRequest(r, EngineEntry::Spherical), EngineStatus::Ok);
}

// Request kind 5 is invalid. Spherical and rectangular entries return BadContext, but the distance
// entry on a rectangular type returns RectangularOnly, because entry-versus-type is checked before
// context. No theory load may be attempted before the checks pass.
TEST(RequestChecks, EngineEntriesReturnTheCheckBeforeAnyTheory) {
  // No data folder at all: a failing check must still come back with its own status.
  PositionEngine engine;
  PositionRequest r = ValidRequest();
  r.requestKind = 5;
  engine.SetRequest(&r, "/nonexistent/");
  SphericalCoordinates s;
  Vector3 v;
  double d = 0;
  EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::BadContext);
  r.coordinateType = kCoordRectangular;
  EXPECT_EQ(engine.ComputeRectangular(v, d), EngineStatus::BadContext);
  EXPECT_EQ(engine.ComputeDistance(d), EngineStatus::RectangularOnly);
  EXPECT_FALSE(engine.Theories().Vsop().IsLoadAttempted());
  // A valid request with the theory missing is the generic failure.
  r.requestKind = kRequestKindPosition;
  // Once the kind is valid, the missing data folder makes the same call return ComputationFailed.
  EXPECT_EQ(engine.ComputeRectangular(v, d), EngineStatus::ComputationFailed);
}

TEST(RequestChecks, UnitFactor) {
  PositionEngine engine;
  // The factor is 0 before any request, 1 for a served planet or Pluto, and 0 for the unserved
  // dwarf planet 2 or request kind 1. r is changed in place, so the engine keeps seeing it through
  // the stored pointer.
  EXPECT_EQ(engine.DistanceUnitFactor(), 0.0);
  PositionRequest r = ValidRequest();
  engine.SetRequest(&r, "data/");
  EXPECT_EQ(engine.DistanceUnitFactor(), 1.0);
  r.bodyKind = kBodyKindDwarfPlanet;
  r.bodyId = kBodyPluto;
  EXPECT_EQ(engine.DistanceUnitFactor(), 1.0);
  r.bodyId = 2;
  EXPECT_EQ(engine.DistanceUnitFactor(), 0.0);
  r = ValidRequest();
  r.requestKind = 1;
  EXPECT_EQ(engine.DistanceUnitFactor(), 0.0);
}

TEST(OriginFlags, Table) {
  struct Row {
    int32_t centre, kind, body;
    bool zero, negate, earth, topo;
  };
  // Centres 1, 2 and 3 are heliocentric, geocentric and topocentric; kind 2 is the dwarf planet. A
  // body at the centre gives zero. The heliocentric Moon needs the Earth, and the geocentric Sun
  // is negated. Topocentric rows match the geocentric ones except for the topo flag and the Earth.
  const Row rows[] = {
      {1, 1, kBodySun, true, false, false, false},     {1, 1, kBodyMoon, false, false, true, false},
      {1, 1, kBodyMars, false, false, false, false},   {1, 1, kBodyEarth, false, false, false, false},
      {1, 2, kBodyPluto, false, false, false, false},  {2, 1, kBodySun, false, true, false, false},
      {2, 1, kBodyEarth, true, false, false, false},   {2, 1, kBodyMoon, false, false, false, false},
      {2, 1, kBodyVenus, false, true, true, false},    {2, 2, kBodyPluto, false, true, true, false},
      {3, 1, kBodySun, false, true, false, true},      {3, 1, kBodyMoon, false, false, false, true},
      {3, 1, kBodyNeptune, false, true, true, true},   {3, 2, kBodyPluto, false, true, true, true},
  };
  for (const Row& row : rows) {
    PositionRequest r = ValidRequest();
    r.centre = row.centre;
    r.bodyKind = row.kind;
    r.bodyId = row.body;
    OriginFlags f;
    ASSERT_TRUE(DeriveOriginFlags(r, f));
    EXPECT_EQ(f.zeroResult, row.zero) << row.centre << " " << row.body;
    EXPECT_EQ(f.negate, row.negate) << row.centre << " " << row.body;
    EXPECT_EQ(f.needsEarth, row.earth) << row.centre << " " << row.body;
    EXPECT_EQ(f.topocentric, row.topo) << row.centre << " " << row.body;
  }
  PositionRequest r = ValidRequest();
  r.centre = 4;
  OriginFlags f;
  // Centre 4 is not in the table, so deriving the flags fails.
  EXPECT_FALSE(DeriveOriginFlags(r, f));
}

TEST(Observer, AgreesWithTheEllipsoidOfTheGeodesyLibrary) {
  // ERFA's geodetic-to-geocentric conversion on this ellipsoid (a in metres) is the reference.
  // Longitude 0 is passed to it, because hypot of x and y, the distance from the axis, does not
  // depend on longitude.
  const double a = 6378136.6, f = 1 / 298.25642;
  for (double latDeg : {-89.0, -45.5, -10.0, 0.0, 23.4, 48.85, 70.0, 90.0}) {
    for (double height : {0.0, 35.0, 4200.0}) {
      const ObserverSite s = InitObserver(-2.35 * kDeg, latDeg * kDeg, height);
      double xyz[3];
      ASSERT_EQ(eraGd2gce(a, f, 0.0, latDeg * kDeg, height, xyz), 0);
      // Agreement must be within 1e-6 m, including near the poles and at 4200 m height.
      EXPECT_NEAR(s.rhoCosPhi, std::hypot(xyz[0], xyz[1]), 1e-6) << latDeg;
      EXPECT_NEAR(s.rhoSinPhi, xyz[2], 1e-6) << latDeg;
      EXPECT_EQ(s.longitude, -2.35 * kDeg);
      EXPECT_EQ(s.latitude, latDeg * kDeg);
      EXPECT_EQ(s.height, height);
    }
  }
}

TEST(Observer, VectorTurnsWithTheLocalSiderealTime) {
  const ObserverSite s = InitObserver(30 * kDeg, 40 * kDeg, 0);  // 30 degrees west
  // At a Greenwich sidereal time of 30 degrees the local sidereal time is 0: x axis.
  const Vector3 v = ObserverVector(s, 30 * kDeg);
  EXPECT_NEAR(v.x, s.rhoCosPhi, 1e-6);
  EXPECT_NEAR(v.y, 0, 1e-6);
  EXPECT_NEAR(v.z, s.rhoSinPhi, 1e-9);
}

TEST(Spherical, FormAndRanges) {
  SphericalCoordinates s = ToSpherical({0, -2, 0});
  EXPECT_NEAR(s.longitude, 1.5 * std::numbers::pi, 1e-15);
  EXPECT_EQ(s.latitude, 0);
  EXPECT_EQ(s.distance, 2);
  s = ToSpherical({0, 0, -3});
  EXPECT_NEAR(s.latitude, -std::numbers::pi / 2, 1e-15);
  // atan2 gives -1e-300 here, and adding 2pi to it rounds to exactly 2pi. The result must still
  // lie inside [0, 2pi).
  s = ToSpherical({1, -1e-300, 0});  // a tiny negative angle stays inside [0, 2pi)
  EXPECT_GE(s.longitude, 0);
  EXPECT_LT(s.longitude, 2 * std::numbers::pi);
  // The zero vector must give all-zero coordinates, not NaN.
  s = ToSpherical({});
  EXPECT_EQ(s.longitude, 0);
  EXPECT_EQ(s.latitude, 0);
  EXPECT_EQ(s.distance, 0);
  const Vector3 v = FromSpherical(4.0, -0.3, 7.0);
  s = ToSpherical(v);
  EXPECT_NEAR(s.longitude, 4.0, 1e-14);
  EXPECT_NEAR(s.latitude, -0.3, 1e-14);
  EXPECT_NEAR(s.distance, 7.0, 1e-14);
}

TEST(LocalCoordinates, HourAndHorizontalAgreeWithTheGeodesyLibrary) {
  // The observer is 13.4 degrees east at 52.5 degrees north, with GAST fixed at 1.234 rad. The RA
  // and Dec grid covers all four quadrants and both hemispheres.
  const ObserverSite site = InitObserver(-13.4 * kDeg, 52.5 * kDeg, 0);  // 13.4 degrees east
  const double gast = 1.234;
  for (double raDeg : {0.0, 75.0, 200.0, 330.0}) {
    for (double decDeg : {-60.0, -5.0, 20.0, 80.0}) {
      const Vector3 eq = FromSpherical(raDeg * kDeg, decDeg * kDeg, 5.0);
      const double hourAngle = gast - raDeg * kDeg - site.longitude;
      const SphericalCoordinates hour = ToSpherical(ToHourCoordinates(eq, gast, site));
      const double expectedH = std::remainder(hourAngle - hour.longitude, 2 * std::numbers::pi);
      EXPECT_NEAR(expectedH, 0, 1e-12);
      EXPECT_NEAR(hour.latitude, decDeg * kDeg, 1e-12);
      EXPECT_NEAR(hour.distance, 5.0, 1e-12);
      double az = 0, el = 0;
      // ERFA turns hour angle and declination into azimuth and elevation. The engine's horizontal
      // longitude and latitude must match them after wrapping.
      eraHd2ae(hourAngle, decDeg * kDeg, site.latitude, &az, &el);
      const SphericalCoordinates hor = ToSpherical(ToHorizontalCoordinates(eq, gast, site));
      EXPECT_NEAR(std::remainder(hor.longitude - az, 2 * std::numbers::pi), 0, 1e-12) << raDeg << " " << decDeg;
      EXPECT_NEAR(hor.latitude, el, 1e-12);
      EXPECT_NEAR(hor.distance, 5.0, 1e-12);
    }
  }
}

}  // namespace
}  // namespace orbitane
