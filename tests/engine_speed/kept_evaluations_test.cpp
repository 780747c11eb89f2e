// Results of an engine that has already evaluated its theories at the same epochs (and so
// answers from the evaluations it kept) are those of a fresh engine, to the last bit.
#include <gtest/gtest.h>

#include "engine/physical.h"
#include "engine/position_engine.h"
#include "engine/rise_set.h"
#include "speed_test_support.h"

namespace orbitane {
namespace {

PositionRequest Request(int32_t kind, int32_t id, int32_t centre, int32_t system, int32_t coordinateType, double T) {
  PositionRequest r;
  r.bodyKind = kind;
  r.bodyId = id;
  r.requestKind = kRequestKindPosition;
  r.centre = centre;
  r.frame = kFrameFk5;
  r.plane = kPlaneEquatorial;
  r.coordinateType = coordinateType;
  r.system = system;
  r.timeScale = kScaleTt;
  r.models = ModelSet{8, 6, 1, 1, 2};
  r.observer = InitObserver(-0.0463, 0.8656, 104);
  r.epoch = T;
  return r;
}

Vector3 Position(PositionEngine& engine, PositionRequest r) {
  engine.SetRequest(&r, testing::DataFolder());
  Vector3 v;
  double length = 0;
  EXPECT_EQ(engine.ComputeRectangular(v, length), EngineStatus::Ok);
  return v;
}

TEST(KeptEvaluations, GiveTheResultsOfAFreshEngine) {
  struct Body {
    int32_t kind, id;
  };
  const Body bodies[] = {{kBodyKindSolarSystem, kBodyMoon}, {kBodyKindSolarSystem, kBodySun},
                         {kBodyKindSolarSystem, kBodyMars}, {kBodyKindSolarSystem, kBodyEarth},
                         {kBodyKindDwarfPlanet, kBodyPluto}};
  const int32_t centres[] = {kCentreHeliocentric, kCentreGeocentric, kCentreTopocentric};
  const int32_t systems[] = {kSystemRaw, kSystemMeanOfDate, kSystemTrueOfDate, kSystemAstrometricJ2000,
                             kSystemApparent};
  PositionEngine shared;
  for (double T : {0.25, -0.031, 0.75}) {
    for (const Body& b : bodies) {
      // The shared engine first does what a run does at this epoch: coordinates, the
      // physical quantities and an event search, which fill its kept evaluations.
      PositionRequest first = Request(b.kind, b.id, kCentreGeocentric, kSystemApparent, kCoordSpherical, T);
      shared.SetRequest(&first, testing::DataFolder());
      SphericalCoordinates s;
      ASSERT_EQ(shared.ComputeSpherical(s), EngineStatus::Ok);
      PhysicalQuantities physical;
      ComputePhysical(shared, physical);
      RiseSetContext context = InitRiseSet(shared, first, first.models, testing::DataFolder(), kScaleTt);
      double event = 0;
      FindEvent(context, b.kind, b.id, kEventTransit, T, event);

      for (int32_t centre : centres) {
        for (int32_t system : systems) {
          if (centre == kCentreTopocentric && (system != kSystemApparent || b.id == kBodyEarth)) continue;
          SCOPED_TRACE(::testing::Message() << "T " << T << " body " << b.kind << "/" << b.id << " centre " << centre
                                            << " system " << system);
          const PositionRequest r = Request(b.kind, b.id, centre, system, kCoordRectangular, T);
          PositionEngine fresh;
          const Vector3 expected = Position(fresh, r);
          const Vector3 got = Position(shared, r);
          EXPECT_EQ(got.x, expected.x);
          EXPECT_EQ(got.y, expected.y);
          EXPECT_EQ(got.z, expected.z);
        }
      }
    }
  }
}

TEST(KeptEvaluations, AreKeptApartForEachLunarTheory) {
  // One engine asked in turn for the Moon of each lunar theory at the same epochs gives each
  // theory's own result, that of a fresh engine.
  PositionEngine shared;
  for (double T : {0.25, -0.031}) {
    for (int32_t system : {kSystemRaw, kSystemApparent}) {
      Vector3 previous{};
      for (int32_t theory : {kLunarElp2000, kLunarElpMpp02De405, kLunarElpMpp02Llr, kLunarElp2000}) {
        SCOPED_TRACE(::testing::Message() << "T " << T << " system " << system << " theory " << theory);
        PositionRequest r = Request(kBodyKindSolarSystem, kBodyMoon, kCentreGeocentric, system, kCoordRectangular, T);
        r.models.lunarTheory = theory;
        PositionEngine fresh;
        const Vector3 expected = Position(fresh, r);
        const Vector3 got = Position(shared, r);
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        EXPECT_EQ(got.z, expected.z);
        EXPECT_NE(got.x, previous.x);  // each theory its own value
        previous = got;
        if (theory == kLunarElp2000) {
          // A request that names no lunar theory (0) is served by ELP2000-82B, bit for bit.
          PositionRequest unnamed = r;
          unnamed.models.lunarTheory = 0;
          const Vector3 seed = Position(fresh, unnamed);
          EXPECT_EQ(seed.x, got.x);
          EXPECT_EQ(seed.y, got.y);
          EXPECT_EQ(seed.z, got.z);
        }
        double distance = 0;
        r.coordinateType = kCoordDistance;
        shared.SetRequest(&r, testing::DataFolder());
        ASSERT_EQ(shared.ComputeDistance(distance), EngineStatus::Ok);
        fresh.SetRequest(&r, testing::DataFolder());
        double freshDistance = 0;
        ASSERT_EQ(fresh.ComputeDistance(freshDistance), EngineStatus::Ok);
        EXPECT_EQ(distance, freshDistance);
      }
    }
  }
}

}  // namespace
}  // namespace orbitane
