// The position pipeline on the real theories: zero results, date limits, and invariants
// that a sign, frame or epoch error would break.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/frame_bias.h"
#include "engine/nutation.h"
#include "engine/precession.h"
#include "engine/time_scales.h"
#include "engine/vsop_theory.h"
#include "engine_test_support.h"

namespace orbitane {
namespace {

using testing::DataDirectory;
using testing::kArcsec;
using testing::MakeRequest;
using testing::SharedEngine;

// Rect forces rectangular output and clears the request's cache before giving it to the shared
// engine, so nothing cached on the caller's request carries over. The distance output starts at
// -1, so an Ok call that never writes it fails the equality check below. Callers use the returned
// vector only when they expect Ok.
Vector3 Rect(PositionRequest r, EngineStatus expected = EngineStatus::Ok) {
  r.coordinateType = kCoordRectangular;
  r.ClearCache();
  PositionEngine& engine = SharedEngine();
  engine.SetRequest(&r, DataDirectory());
  Vector3 v;
  double d = -1;
  EXPECT_EQ(engine.ComputeRectangular(v, d), expected);
  if (expected == EngineStatus::Ok) {
    // On success the distance output must equal the length of the returned vector exactly, not a
    // separately rounded value.
    EXPECT_DOUBLE_EQ(d, Length(v));
  }
  return v;
}

void ExpectSameVector(const Vector3& a, const Vector3& b, double relative, const char* what) {
  // The tolerance scales with the longer vector, so relative 0 demands exact equality and 1e-15
  // allows only rounding. When both vectors are zero, any relative value passes.
  const double scale = std::max(Length(a), Length(b));
  EXPECT_LE(Length(a - b), relative * scale) << what;
}

TEST(Pipeline, CentreOnTheBodyGivesZero) {
  PositionEngine& engine = SharedEngine();
  // Each pair puts the centre on the body itself: the Sun seen from the heliocentre and the Earth
  // seen from the geocentre.
  for (auto [centre, body] : {std::pair{kCentreHeliocentric, kBodySun}, std::pair{kCentreGeocentric, kBodyEarth}}) {
    for (int32_t system : {kSystemRaw, kSystemTrueOfDate, kSystemApparent}) {
      PositionRequest r = MakeRequest(kBodyKindSolarSystem, body, 0.1);
      r.centre = centre;
      r.system = system;
      const Vector3 v = Rect(r);
      EXPECT_EQ(v.x, 0);
      EXPECT_EQ(v.y, 0);
      EXPECT_EQ(v.z, 0);
      engine.SetRequest(&r, DataDirectory());
      // The output is seeded with ones, so an Ok call that left it untouched would fail the zero
      // checks.
      SphericalCoordinates s{1, 1, 1};
      ASSERT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
      EXPECT_EQ(s.longitude, 0);
      EXPECT_EQ(s.latitude, 0);
      EXPECT_EQ(s.distance, 0);
      // The engine was given r's address by SetRequest. The test relies on this type change
      // reaching the distance entry without another SetRequest.
      r.coordinateType = kCoordDistance;
      double d = -1;
      ASSERT_EQ(engine.ComputeDistance(d), EngineStatus::Ok);
      EXPECT_EQ(d, 0);
    }
  }
}

TEST(Pipeline, DateLimitsOfPlanetsAndPluto) {
  // Epochs are in Julian centuries from J2000. The planets are served up to 136 inclusive, and
  // 136.01 is just past that limit.
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMars, 136.0);
  Rect(r);
  r.epoch = 136.01;
  Rect(r, EngineStatus::DateOutOfRange);
  // Pluto is served from JD 2341971.5 to 2488093.5, about -3.0000 to +1.0006 centuries. One tenth
  // of a day beyond either end fails.
  r = MakeRequest(kBodyKindDwarfPlanet, kBodyPluto, testing::CenturiesFromJulianDate(2341971.5));
  const Vector3 first = Rect(r);
  // The distance must lie between 28 and 52 AU. This is a loose check that catches a unit or scale
  // error in the Pluto result.
  EXPECT_NEAR(Length(first) / VsopTheory::kMetresPerAu, 40, 12);
  r.epoch = testing::CenturiesFromJulianDate(2341971.4);
  Rect(r, EngineStatus::DateOutOfRange);
  r.epoch = testing::CenturiesFromJulianDate(2488093.5);
  Rect(r);
  r.epoch = testing::CenturiesFromJulianDate(2488093.6);
  Rect(r, EngineStatus::DateOutOfRange);
}

TEST(Pipeline, MissingDataFolderIsTheGenericFailure) {
  // A fresh engine with a folder that does not exist: the Moon needs data files, so the spherical
  // entry returns the generic ComputationFailed rather than a check status.
  PositionEngine engine;
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMoon, 0.0);
  engine.SetRequest(&r, "/nonexistent/");
  SphericalCoordinates s;
  EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::ComputationFailed);
  // Pluto needs no file but the Earth does.
  r = MakeRequest(kBodyKindDwarfPlanet, kBodyPluto, 0.0);
  // r is reassigned after SetRequest. The engine still reads it through the pointer it was given.
  r.centre = kCentreHeliocentric;
  EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::Ok);
  r.centre = kCentreGeocentric;
  EXPECT_EQ(engine.ComputeSpherical(s), EngineStatus::ComputationFailed);
}

// Each case changes one field to a value the pipeline does not serve. Every case must end in the
// generic ComputationFailed, and SCOPED_TRACE names the case that fails.
TEST(Pipeline, UnservedFrameSystemOrCentreIsTheGenericFailure) {
  struct Case {
    const char* name;
    void (*change)(PositionRequest&);
  };
  const Case cases[] = {
      {"frame 3 (ICRF label)", [](PositionRequest& r) { r.frame = 3; }},
      {"frame 0", [](PositionRequest& r) { r.frame = 0; }},
      {"system 7", [](PositionRequest& r) { r.system = 7; }},
      {"system 0", [](PositionRequest& r) { r.system = 0; }},
      {"centre 4", [](PositionRequest& r) { r.centre = 4; }},
      {"time scale 4", [](PositionRequest& r) { r.timeScale = 4; }},
      // The observer has no axes to be expressed in when the plane is unknown.
      {"topocentric in plane 3", [](PositionRequest& r) { r.centre = kCentreTopocentric; r.plane = 3; }},
  };
  for (const Case& c : cases) {
    PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMars, 0.2);
    c.change(r);
    SCOPED_TRACE(c.name);
    Rect(r, EngineStatus::ComputationFailed);
  }
  // A plane outside the two leaves the theory's ecliptic vector as it is.
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMars, 0.2);
  // With the mean J2000 system, plane 0 must give exactly the same vector as the ecliptic plane
  // (relative tolerance 0).
  r.system = kSystemMeanJ2000;
  r.plane = kPlaneEcliptic;
  const Vector3 ecliptic = Rect(r);
  r.plane = 0;
  ExpectSameVector(Rect(r), ecliptic, 0, "plane 0");
}

TEST(Pipeline, GeocentricSunIsTheNegatedHeliocentricEarth) {
  // The systems with light time (astrometric and apparent) are left out. For every other frame,
  // plane and system, the geocentric Sun must be minus the heliocentric Earth to rounding.
  for (int32_t frame : {kFrameVsop, kFrameFk5}) {
    for (int32_t plane : {kPlaneEcliptic, kPlaneEquatorial}) {
      for (int32_t system : {kSystemRaw, kSystemMeanJ2000, kSystemMeanOfDate, kSystemTrueOfDate}) {
        PositionRequest sun = MakeRequest(kBodyKindSolarSystem, kBodySun, -0.37);
        sun.frame = frame;
        sun.plane = plane;
        sun.system = system;
        // The copy keeps frame, plane, system and epoch, so only the body and the centre differ.
        PositionRequest earth = sun;
        earth.bodyId = kBodyEarth;
        earth.centre = kCentreHeliocentric;
        ExpectSameVector(Rect(sun), -Rect(earth), 1e-15, "Sun");
      }
    }
  }
}

TEST(Pipeline, GeocentricPlanetIsPlanetMinusEarth) {
  // The expected geocentric Jupiter is built directly from the theory as Jupiter minus Earth at
  // the same T. The request uses TDB, so the same T feeds both the engine and this direct
  // evaluation.
  VsopTheory vsop;
  ASSERT_TRUE(vsop.LoadVsop(DataDirectory()));
  const double T = 0.23;
  ASSERT_TRUE(vsop.EvaluateVsop(kVsopEarth, T));
  const VsopRectangular e = vsop.Rectangular(kVsopEarth);
  ASSERT_TRUE(vsop.EvaluateVsop(kVsopJupiter, T));
  const VsopRectangular j = vsop.Rectangular(kVsopJupiter);
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyJupiter, T);
  r.timeScale = kScaleTdb;
  r.frame = kFrameVsop;
  r.plane = kPlaneEcliptic;
  r.system = kSystemMeanJ2000;
  ExpectSameVector(Rect(r), {j.x - e.x, j.y - e.y, j.z - e.z}, 1e-15, "Jupiter");
  // FK5 differs from it only by the frame bias.
  r.frame = kFrameFk5;
  ExpectSameVector(Rect(r), VsopToFk5({j.x - e.x, j.y - e.y, j.z - e.z}), 1e-15, "Jupiter FK5");
}

TEST(Pipeline, RawEquatorialIsTheRawEcliptic) {
  // In the raw system the plane is ignored: ecliptic and equatorial must give bitwise equal
  // vectors for each body.
  for (int32_t body : {kBodyMars, kBodyMoon, kBodySun}) {
    PositionRequest r = MakeRequest(kBodyKindSolarSystem, body, 0.61);
    r.system = kSystemRaw;
    r.plane = kPlaneEcliptic;
    const Vector3 ecliptic = Rect(r);
    r.plane = kPlaneEquatorial;
    const Vector3 equatorial = Rect(r);
    EXPECT_EQ(ecliptic.x, equatorial.x);
    EXPECT_EQ(ecliptic.y, equatorial.y);
    EXPECT_EQ(ecliptic.z, equatorial.z);
  }
  // The raw Moon stays in the mean ecliptic of date: about p t away from J2000 in longitude.
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMoon, 0.5);
  r.plane = kPlaneEcliptic;
  r.frame = kFrameVsop;
  r.system = kSystemRaw;
  const SphericalCoordinates raw = ToSpherical(Rect(r));
  r.system = kSystemMeanJ2000;
  const SphericalCoordinates j2000 = ToSpherical(Rect(r));
  // Worked number: 5029.0966" per century times 0.5 century gives about 2514.5" (about 41.9'). The
  // remainder wraps the difference into [-pi, pi], and 20" of slack is allowed.
  EXPECT_NEAR(std::remainder(raw.longitude - j2000.longitude, 2 * std::numbers::pi), 5029.0966 * 0.5 * kArcsec,
              20 * kArcsec);
}

// Unlike the geocentric raw Moon above, the raw heliocentric Moon must match the mean J2000 one to
// rounding. So the Moon and Earth vectors must be in one frame before they are added.
TEST(Pipeline, RawHeliocentricMoonAddsVectorsOfOneFrame) {
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMoon, 0.8);
  r.centre = kCentreHeliocentric;
  r.frame = kFrameVsop;
  r.plane = kPlaneEcliptic;
  r.system = kSystemRaw;
  const Vector3 raw = Rect(r);
  r.system = kSystemMeanJ2000;
  ExpectSameVector(raw, Rect(r), 1e-15, "Moon");
}

TEST(Pipeline, TrueMinusMeanLongitudeIsTheNutationInLongitude) {
  // Nutation models 2, 4, 5 and 6 are each tried at three epochs. True-of-date longitude minus
  // mean-of-date longitude must equal NutationInLongitude within 1e-6", and latitude must stay
  // unchanged within 1e-9".
  for (int32_t nutation : {2, 4, 5, 6}) {
    for (double T : {-0.9, 0.0, 0.43}) {
      PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyVenus, T);
      r.timeScale = kScaleTdb;
      r.models.nutation = nutation;
      r.plane = kPlaneEcliptic;
      r.system = kSystemMeanOfDate;
      const SphericalCoordinates mean = ToSpherical(Rect(r));
      r.system = kSystemTrueOfDate;
      const SphericalCoordinates truth = ToSpherical(Rect(r));
      const double dpsi = NutationInLongitude(r.models, T);
      EXPECT_NEAR(std::remainder(truth.longitude - mean.longitude, 2 * std::numbers::pi), dpsi, 1e-6 * kArcsec)
          << nutation << " " << T;
      EXPECT_NEAR(truth.latitude, mean.latitude, 1e-9 * kArcsec);
    }
  }
}

TEST(Pipeline, MeanJ2000EquatorialIsTheEclipticTurnedByTheJ2000Obliquity) {
  // For each precession model from 3 to 8, the mean J2000 equatorial vector must be the ecliptic
  // vector turned by that model's J2000 obliquity.
  for (int32_t precession = 3; precession <= 8; ++precession) {
    PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodySaturn, 0.7);
    r.models.precession = precession;
    r.plane = kPlaneEcliptic;
    r.system = kSystemMeanJ2000;
    const Vector3 ecliptic = Rect(r);
    r.plane = kPlaneEquatorial;
    ExpectSameVector(Rect(r), EclipticToEquatorial(ecliptic, ObliquityJ2000(r.models)), 1e-15, "Saturn");
  }
}

TEST(Pipeline, LightTimeOnlyForAstrometricAndApparentPlaces) {
  PositionEngine& engine = SharedEngine();
  // The loop covers every system numbered from raw to apparent. Only the astrometric and apparent
  // systems may retard the epoch.
  for (int32_t system = kSystemRaw; system <= kSystemApparent; ++system) {
    PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyNeptune, 0.05);
    r.system = system;
    r.coordinateType = kCoordRectangular;
    engine.SetRequest(&r, DataDirectory());
    Vector3 v;
    double d = 0;
    ASSERT_EQ(engine.ComputeRectangular(v, d), EngineStatus::Ok);
    // Computing writes a retarded epochTdb into r. The copy, with its cache cleared, gets the
    // unretarded TDB epoch again from ResolveEpoch.
    PositionRequest fresh = r;
    fresh.ClearCache();
    ASSERT_TRUE(ResolveEpoch(fresh));
    const bool lightTime = system == kSystemAstrometricJ2000 || system == kSystemApparent;
    if (lightTime) {
      // tau converts light distance to centuries: metres over c gives seconds, then divide by
      // 86400 for days and by 36525 for centuries. At 28 AU this is about 3.9 hours, or about
      // 4.4e-6 centuries.
      const double tau = engine.LightDistance() / kSpeedOfLight / 86400.0 / 36525.0;
      EXPECT_GT(engine.LightDistance(), 28 * VsopTheory::kMetresPerAu);
      EXPECT_DOUBLE_EQ(r.epochTdb, fresh.epochTdb - tau) << system;
    } else {
      // Systems without light time must report zero light distance and leave the epoch untouched.
      EXPECT_EQ(engine.LightDistance(), 0);
      EXPECT_EQ(r.epochTdb, fresh.epochTdb) << system;
    }
  }
}

TEST(Pipeline, AstrometricPlaceIsTheRetardedBodySeenFromTheEarthAtTheEpoch) {
  // A single light-time step is built by hand: the geometric Mars-Earth distance gives tau, then
  // Mars is taken at T - tau while the Earth stays at T. At 1e-15 tolerance, the engine must match
  // this one-step result.
  VsopTheory vsop;
  ASSERT_TRUE(vsop.LoadVsop(DataDirectory()));
  const double T = -0.52;
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyMars, T);
  r.timeScale = kScaleTdb;
  r.frame = kFrameVsop;
  r.plane = kPlaneEcliptic;
  r.system = kSystemAstrometricJ2000;
  const Vector3 astrometric = Rect(r);

  ASSERT_TRUE(vsop.EvaluateVsop(kVsopEarth, T));
  const VsopRectangular e = vsop.Rectangular(kVsopEarth);
  ASSERT_TRUE(vsop.EvaluateVsop(kVsopMars, T));
  const VsopRectangular m = vsop.Rectangular(kVsopMars);
  const Vector3 geometric{m.x - e.x, m.y - e.y, m.z - e.z};
  const double tau = Length(geometric) / kSpeedOfLight / 86400.0 / 36525.0;
  ASSERT_TRUE(vsop.EvaluateVsop(kVsopMars, T - tau));
  const VsopRectangular mr = vsop.Rectangular(kVsopMars);
  const Vector3 retarded{mr.x - e.x, mr.y - e.y, mr.z - e.z};
  ExpectSameVector(astrometric, retarded, 1e-15, "Mars");
  // The retarded direction must differ from the geometric one by more than 1". Otherwise this test
  // could not tell whether retardation was applied.
  EXPECT_GT(testing::Separation(astrometric, geometric), 1 * kArcsec);

  // The apparent place has the same length (distance at the epoch of observation) and
  // differs from the astrometric direction by the aberration (at most about 20.5").
  r.system = kSystemApparent;
  r.plane = kPlaneEcliptic;
  r.models.precession = 0;  // no precession and no nutation: only the aberration is left
  r.models.nutation = 0;
  r.frame = kFrameVsop;
  const Vector3 apparent = Rect(r);
  EXPECT_NEAR(Length(apparent), Length(astrometric), 1e-9 * Length(astrometric));
  const double aberration = testing::Separation(apparent, astrometric);
  // The lower bound shows that aberration was actually applied. The upper bound is the limit given
  // in the comment above.
  EXPECT_GT(aberration, 5 * kArcsec);
  EXPECT_LT(aberration, 20.6 * kArcsec);
}

TEST(Pipeline, RepeatedComputationOnOneRequestGivesTheSameResult) {
  // A second call on the same request, without clearing its cache, must give bitwise the same
  // vector. Whatever the first call leaves in r (such as the retarded epoch) must not shift the
  // second result.
  PositionEngine& engine = SharedEngine();
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, kBodyJupiter, 0.12);
  r.coordinateType = kCoordRectangular;
  engine.SetRequest(&r, DataDirectory());
  Vector3 a, b;
  double d = 0;
  ASSERT_EQ(engine.ComputeRectangular(a, d), EngineStatus::Ok);
  ASSERT_EQ(engine.ComputeRectangular(b, d), EngineStatus::Ok);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

TEST(Pipeline, DistanceEntryMeasuresFromTheRequestedCentre) {
  // The distance entry is checked against the length of the rectangular vector for each centre,
  // body and system. The 1e-3 m term covers zero-distance cases such as the heliocentric Sun,
  // where the relative term vanishes.
  PositionEngine& engine = SharedEngine();
  for (int32_t centre : {kCentreHeliocentric, kCentreGeocentric}) {
    for (int32_t body : {kBodySun, kBodyMoon, kBodyMars}) {
      for (int32_t system : {kSystemMeanJ2000, kSystemApparent}) {
        PositionRequest r = MakeRequest(kBodyKindSolarSystem, body, 0.31);
        r.centre = centre;
        r.system = system;
        const double expected = Length(Rect(r));
        r.coordinateType = kCoordDistance;
        // r is reused after Rect worked on a copy; its cache is cleared before the distance entry
        // runs.
        r.ClearCache();
        engine.SetRequest(&r, DataDirectory());
        double d = 0;
        ASSERT_EQ(engine.ComputeDistance(d), EngineStatus::Ok);
        EXPECT_NEAR(d, expected, 1e-9 * expected + 1e-3) << centre << " " << body << " " << system;
      }
    }
  }
}

PositionRequest Topocentric(int32_t body, double T) {
  PositionRequest r = MakeRequest(kBodyKindSolarSystem, body, T);
  r.centre = kCentreTopocentric;
  // The observer stands 2.35 degrees east (positive longitude is west, per the observer test), at
  // latitude 48.85 degrees and 35 m height.
  r.observer = InitObserver(-2.35 * testing::kDeg, 48.85 * testing::kDeg, 35);
  return r;
}

TEST(Pipeline, TopocentricEclipticIsTheTopocentricEquatorTurnedByTheTrueObliquity) {
  const double T = 0.087;
  PositionRequest r = Topocentric(kBodyMoon, T);
  r.timeScale = kScaleTdb;
  const Vector3 equatorial = Rect(r);
  r.plane = kPlaneEcliptic;
  const Vector3 ecliptic = Rect(r);
  // The topocentric ecliptic uses the true obliquity of date, mean plus nutation in obliquity, not
  // the J2000 obliquity used for the geocentric mean J2000 case above.
  const double eps = MeanObliquity(r.models, T) + NutationInObliquity(r.models, T);
  ExpectSameVector(ecliptic, EquatorialToEcliptic(equatorial, eps), 1e-14, "Moon");
  // The observer moves the Moon by about one Earth radius.
  PositionRequest g = r;
  g.centre = kCentreGeocentric;
  const double shift = Length(Rect(g) - ecliptic);
  // The shift is the observer's geocentric vector. At this latitude its length is about 6366 km,
  // within 30 km of 6.37e6 m.
  EXPECT_NEAR(shift, 6.37e6, 0.03e6);
}

TEST(Pipeline, LocalCoordinatesDoNotDependOnThePlane) {
  // Hour and horizontal coordinates are local, so switching the plane to ecliptic must change
  // neither angle nor distance. The cache is cleared between the two calls because the same
  // request is reused.
  for (int32_t type : {kCoordHour, kCoordHorizontal}) {
    PositionRequest r = Topocentric(kBodyMoon, 0.2);
    r.coordinateType = type;
    PositionEngine& engine = SharedEngine();
    SphericalCoordinates equatorial, ecliptic;
    engine.SetRequest(&r, DataDirectory());
    ASSERT_EQ(engine.ComputeSpherical(equatorial), EngineStatus::Ok);
    r.plane = kPlaneEcliptic;
    r.ClearCache();
    ASSERT_EQ(engine.ComputeSpherical(ecliptic), EngineStatus::Ok);
    EXPECT_NEAR(ecliptic.longitude, equatorial.longitude, 1e-12);
    EXPECT_NEAR(ecliptic.latitude, equatorial.latitude, 1e-12);
    EXPECT_NEAR(ecliptic.distance, equatorial.distance, 1e-3);
  }
}

TEST(Pipeline, HourCoordinatesFollowFromTheTopocentricRightAscension) {
  PositionEngine& engine = SharedEngine();
  PositionRequest r = Topocentric(kBodyMars, -0.3);
  r.timeScale = kScaleUtc;
  engine.SetRequest(&r, DataDirectory());
  SphericalCoordinates radec, hour;
  ASSERT_EQ(engine.ComputeSpherical(radec), EngineStatus::Ok);
  // The sidereal time the engine stores in r during the right ascension computation is kept. The
  // hour coordinates must reuse the same value after ClearCache.
  const double gast = r.siderealTime;
  ASSERT_TRUE(r.siderealDone);
  r.coordinateType = kCoordHour;
  r.ClearCache();
  ASSERT_EQ(engine.ComputeSpherical(hour), EngineStatus::Ok);
  EXPECT_EQ(r.siderealTime, gast);
  // Hour angle = GAST - RA - longitude, because longitude is positive to the west. The remainder
  // makes a wrap at 2pi count as zero.
  const double h = gast - radec.longitude - r.observer.longitude;
  EXPECT_NEAR(std::remainder(hour.longitude - h, 2 * std::numbers::pi), 0, 1e-12);
  EXPECT_NEAR(hour.latitude, radec.latitude, 1e-12);
}

}  // namespace
}  // namespace orbitane
