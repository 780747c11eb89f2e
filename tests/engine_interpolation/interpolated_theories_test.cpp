// Interpolated theories against the complete series they are fitted to.
//
// The bound is 1e-11 rad in direction and 1e-11 relative in distance. Far from J2000 the
// complete series carry rounding noise of their own that grows with |T|: the arguments of
// the lunar terms reach 1e6 rad 3000 years away, where one unit in the last place is 1e-10
// rad, and the direct lunar values scatter by up to 1e-10 of the distance from one epoch to
// the next. That scatter does not depend on the fit (spans of 4 to 32 days, degrees of 20
// to 60, all leave the same differences there), so the fits follow the series more
// smoothly than the direct sums do; the bound checked adds that noise, 4e-12 per century
// from J2000 (Mercury's series 1.5e-11: 3.3e-10 of its distance at -2700, whatever the fit),
// to the 1e-11.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/body_theories.h"
#include "engine/chebyshev_cache.h"
#include "engine/chebyshev_spans.h"
#include "engine/nutation.h"
#include "engine/observer.h"
#include "engine/position_engine.h"

namespace orbitane {
namespace {

constexpr double kDaysPerCentury = 36525.0;

std::string DataFolder() { return std::string(ORBITANE_BIN_DIR) + "data/"; }

double Bound(double T, double noisePerCentury = 4e-12) { return 1e-11 + noisePerCentury * std::fabs(T); }

struct Theory {
  const char* name;
  int32_t kind, id;
  int32_t lunarTheory;
  bool raw;
  int key;
  double firstT, lastT;  // the range checked
  double noisePerCentury = 4e-12;  // of the direct sums
};

const Theory kTheories[] = {
    {"Mercury", kBodyKindSolarSystem, kBodyMercury, 0, false, 0, -30, 30, 1.5e-11},
    {"Venus", kBodyKindSolarSystem, kBodyVenus, 0, false, 1, -30, 30},
    {"Earth", kBodyKindSolarSystem, kBodyEarth, 0, false, 2, -30, 30},
    {"Mars", kBodyKindSolarSystem, kBodyMars, 0, false, 3, -30, 30},
    {"Jupiter", kBodyKindSolarSystem, kBodyJupiter, 0, false, 4, -30, 30},
    {"Saturn", kBodyKindSolarSystem, kBodySaturn, 0, false, 5, -30, 30},
    {"Uranus", kBodyKindSolarSystem, kBodyUranus, 0, false, 6, -30, 30},
    {"Neptune", kBodyKindSolarSystem, kBodyNeptune, 0, false, 7, -30, 30},
    // Pluto's theory covers 1885 to 2099 only.
    {"Pluto", kBodyKindDwarfPlanet, kBodyPluto, 0, false, kChebyshevPluto, -1.1, 0.98},
    {"Moon ELP2000-82B", kBodyKindSolarSystem, kBodyMoon, kLunarElp2000, false, ChebyshevMoonKey(1, false), -30, 30},
    {"Moon ELP2000-82B of date", kBodyKindSolarSystem, kBodyMoon, kLunarElp2000, true, ChebyshevMoonKey(1, true), -30,
     30},
    {"Moon ELP/MPP02", kBodyKindSolarSystem, kBodyMoon, kLunarElpMpp02De405, false, ChebyshevMoonKey(2, false), -30,
     30},
    {"Moon ELP/MPP02 of date", kBodyKindSolarSystem, kBodyMoon, kLunarElpMpp02De405, true, ChebyshevMoonKey(2, true),
     -30, 30},
    {"Moon ELP/MPP02 LLR", kBodyKindSolarSystem, kBodyMoon, kLunarElpMpp02Llr, false, ChebyshevMoonKey(3, false), -30,
     30},
};

// Points of a span: both ends, the middle, and points between the nodes.
std::vector<double> SpanPoints(double start, double length) {
  std::vector<double> points = {start, start + length, start + 0.5 * length};
  for (int i = 1; i < 16; ++i) points.push_back(start + length * (i + 0.37 * (i % 3)) / 17.0);
  return points;
}

// Spans across the range: 25 spread evenly, with the span of J2000 and its neighbour.
std::vector<double> SpanStarts(const Theory& theory) {
  const double length = ChebyshevShapeOf(theory.key).days / kDaysPerCentury;
  std::vector<double> starts;
  for (int i = 0; i <= 24; ++i) {
    const double T = theory.firstT + (theory.lastT - theory.firstT) * i / 24.0;
    starts.push_back(std::floor(T / length) * length);
  }
  starts.push_back(0.0);
  starts.push_back(-length);
  // The last span must lie inside the theory's range too.
  for (double& s : starts) s = std::min(s, std::floor(theory.lastT / length) * length - length);
  return starts;
}

TEST(InterpolatedTheories, StayWithinTheBoundOfTheCompleteSeries) {
  BodyTheories direct, interpolated;
  direct.SetDataDirectory(DataFolder());
  interpolated.SetDataDirectory(DataFolder());
  for (const Theory& theory : kTheories) {
    SCOPED_TRACE(theory.name);
    double worst = 0, worstNearJ2000 = 0;
    for (double start : SpanStarts(theory)) {
      for (double T : SpanPoints(start, ChebyshevShapeOf(theory.key).days / kDaysPerCentury)) {
        Vector3 a, b;
        ASSERT_TRUE(direct.Body(theory.kind, theory.id, theory.raw, T, a, theory.lunarTheory));
        {
          InterpolationScope scope({true, true, false});
          ASSERT_TRUE(interpolated.Body(theory.kind, theory.id, theory.raw, T, b, theory.lunarTheory));
        }
        // The difference against the length: within the bound both in direction and in
        // distance.
        const double relative = Length(b - a) / Length(a);
        EXPECT_LE(relative, Bound(T, theory.noisePerCentury)) << "T = " << T;
        worst = std::max(worst, relative);
        if (std::fabs(T) < 1) worstNearJ2000 = std::max(worstNearJ2000, relative);
      }
    }
    // Near J2000, where the direct sums are least noisy, the fits are well inside the bound.
    EXPECT_LT(worstNearJ2000, 1e-11);
    EXPECT_GT(worst, 0.0);  // interpolated values are not direct ones
  }
}

TEST(InterpolatedTheories, DistancesComeFromTheInterpolatedVector) {
  BodyTheories direct, interpolated;
  direct.SetDataDirectory(DataFolder());
  interpolated.SetDataDirectory(DataFolder());
  for (const Theory& theory : kTheories) {
    if (theory.raw) continue;
    SCOPED_TRACE(theory.name);
    for (double T : {0.0123, -0.71, 0.5}) {
      double a = 0, b = 0;
      ASSERT_TRUE(direct.TheoryDistance(theory.kind, theory.id, T, a, theory.lunarTheory));
      InterpolationScope scope({true, true, false});
      ASSERT_TRUE(interpolated.TheoryDistance(theory.kind, theory.id, T, b, theory.lunarTheory));
      EXPECT_LE(std::fabs(b - a) / a, 1e-11);
    }
  }
}

TEST(InterpolatedTheories, NutationIsTheDirectOneButAtSinglePrecisionRoundingBoundaries) {
  // The direct angles are sums rounded to single precision (a step of 7e-12 rad near the
  // largest values); the interpolated sums are rounded the same way, so the angles agree
  // exactly except where a sum lies within the fit's error of a rounding boundary, and then
  // by one step.
  for (int32_t model = 2; model <= 6; ++model) {
    ModelSet models;
    models.nutation = model;
    int differing = 0, compared = 0;
    for (double start = -30.0; start <= 30.0; start += 2.5) {
      const double length = ChebyshevShapeOf(kChebyshevNutation + model).days / kDaysPerCentury;
      const double spanStart = std::floor(start / length) * length;
      for (double T : SpanPoints(spanStart, length)) {
        const NutationAngles a = Nutation(models, T);
        NutationAngles b;
        {
          InterpolationScope scope({false, false, true});
          b = Nutation(models, T);
        }
        for (auto [x, y] : {std::pair{a.longitude, b.longitude}, std::pair{a.obliquity, b.obliquity}}) {
          ++compared;
          if (x == y) continue;
          ++differing;
          const double step = std::fabs(static_cast<double>(std::nextafter(static_cast<float>(x), 1.0f)) - x);
          EXPECT_LE(std::fabs(x - y), step * 1.001) << "model " << model << " T = " << T;
          EXPECT_LE(std::fabs(x - y), 1e-11);
        }
      }
    }
    EXPECT_LT(differing * 10, compared) << "model " << model;
  }
}

// Whole apparent places through the engine, as a run computes them: topocentric, horizontal
// and equatorial, with light time, aberration, precession and nutation all interpolated.
TEST(InterpolatedTheories, ApparentPlacesStayWithinTheBound) {
  const int32_t bodies[][2] = {{kBodyKindSolarSystem, kBodySun},     {kBodyKindSolarSystem, kBodyMoon},
                               {kBodyKindSolarSystem, kBodyMercury}, {kBodyKindSolarSystem, kBodyVenus},
                               {kBodyKindSolarSystem, kBodyMars},    {kBodyKindSolarSystem, kBodyJupiter},
                               {kBodyKindSolarSystem, kBodySaturn},  {kBodyKindSolarSystem, kBodyUranus},
                               {kBodyKindSolarSystem, kBodyNeptune}, {kBodyKindDwarfPlanet, kBodyPluto}};
  PositionEngine direct, interpolated;
  int differing = 0;
  for (const auto& body : bodies) {
    for (int32_t centre : {kCentreGeocentric, kCentreTopocentric}) {
      for (double T : {-29.3, -7.77, -0.615, 0.0, 0.2605, 0.9, 12.1, 29.9}) {
        if (body[0] == kBodyKindDwarfPlanet && (T < -1.1 || T > 0.98)) continue;
        PositionRequest r;
        r.bodyKind = body[0];
        r.bodyId = body[1];
        r.requestKind = kRequestKindPosition;
        r.centre = centre;
        r.frame = kFrameFk5;
        r.plane = kPlaneEquatorial;
        r.coordinateType = kCoordRectangular;
        r.system = kSystemApparent;
        r.timeScale = kScaleTt;
        r.models = ModelSet{8, 6, 1, 1, 2};
        r.observer = InitObserver(-0.0410, 0.8527, 35);
        r.epoch = T;
        PositionRequest q = r;
        direct.SetRequest(&r, DataFolder());
        interpolated.SetRequest(&q, DataFolder());
        Vector3 a, b;
        double da = 0, db = 0;
        ASSERT_EQ(direct.ComputeRectangular(a, da), EngineStatus::Ok);
        {
          InterpolationScope scope({true, true, true});
          ASSERT_EQ(interpolated.ComputeRectangular(b, db), EngineStatus::Ok);
        }
        const Vector3 ua = (1.0 / da) * a, ub = (1.0 / db) * b;
        SCOPED_TRACE(testing::Message() << "body " << body[1] << " centre " << centre << " T = " << T);
        const double noise = body[1] == kBodyMercury ? 1.5e-11 : 4e-12;
        EXPECT_LE(Length(ub - ua), Bound(T, noise));          // direction, radians
        EXPECT_LE(std::fabs(db - da) / da, Bound(T, noise));  // distance, relative
        if (da != db) ++differing;
      }
    }
  }
  EXPECT_GT(differing, 0);  // the interpolated path was taken
}

// The fits are made by theories the process keeps for them: an engine whose run is
// interpolated reads no theory file, and threads making fits side by side (each taking a
// theory of its own, or waiting for one) give every value of a one-thread run, bit for bit.
TEST(InterpolatedTheories, FitsComeFromTheProcesssTheoriesWhateverTheThreads) {
  ChebyshevCache& cache = ChebyshevCache::Shared();
  std::vector<double> epochs;
  for (int i = 0; i < 400; ++i) epochs.push_back(-0.3 + 0.61 * i / 400.0);
  auto positions = [&](size_t first, size_t step, std::vector<Vector3>& out) {
    BodyTheories theories;
    theories.SetDataDirectory(DataFolder());
    InterpolationScope scope({true, true, false});
    for (size_t i = first; i < epochs.size(); i += step) {
      ASSERT_TRUE(theories.Body(kBodyKindSolarSystem, kBodyMoon, false, epochs[i], out[i], kLunarElpMpp02De405));
      Vector3 earth;
      ASSERT_TRUE(theories.Earth(epochs[i], earth));
      out[i] = out[i] + earth;
    }
    EXPECT_FALSE(theories.ElpMpp02().loaded());
  };
  cache.Clear();
  std::vector<Vector3> alone(epochs.size());
  positions(0, 1, alone);
  cache.Clear();
  std::vector<Vector3> together(epochs.size());
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 4; ++t) threads.emplace_back([&, t] { positions(t, 4, together); });
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < epochs.size(); ++i) {
    EXPECT_EQ(alone[i].x, together[i].x) << i;
    EXPECT_EQ(alone[i].y, together[i].y) << i;
    EXPECT_EQ(alone[i].z, together[i].z) << i;
  }
  cache.Clear();
}

TEST(InterpolatedTheories, FitsAreSharedAndTheCacheIsBounded) {
  ChebyshevCache& cache = ChebyshevCache::Shared();
  cache.Clear();
  BodyTheories theories;
  theories.SetDataDirectory(DataFolder());
  InterpolationScope scope({true, true, false});
  Vector3 p;
  ASSERT_TRUE(theories.Body(kBodyKindSolarSystem, kBodyMars, false, 0.1, p));
  ASSERT_TRUE(theories.Body(kBodyKindSolarSystem, kBodyMars, false, 0.1001, p));  // same span
  EXPECT_EQ(cache.Size(), 1u);
  // The Moon's spans are fitted a block at a time, from expansions of its series over them:
  // the other spans of the block are then there.
  const ChebyshevShape moon = ChebyshevShapeOf(ChebyshevMoonKey(kLunarElp2000, false));
  const auto spans = static_cast<size_t>(moon.spansPerBlock);
  ASSERT_GT(spans, 1u);
  ASSERT_TRUE(theories.Body(kBodyKindSolarSystem, kBodyMoon, false, 0.1, p));
  EXPECT_EQ(cache.Size(), 1 + spans);
  const double moonSpan = moon.days / kDaysPerCentury;
  const double blockStart = spans * std::floor(0.1 / (spans * moonSpan)) * moonSpan;
  for (size_t span = 0; span < spans; ++span)
    ASSERT_TRUE(theories.Body(kBodyKindSolarSystem, kBodyMoon, false, blockStart + (span + 0.5) * moonSpan, p));
  EXPECT_EQ(cache.Size(), 1 + spans);
  // Past the bound the cache starts afresh instead of growing.
  const double length = ChebyshevShapeOf(kVsopMars).days / kDaysPerCentury;
  const int source = cache.SourceId("a folder that does not exist/");
  size_t most = 0;
  const auto none = [](double, double* v) {
    v[0] = v[1] = v[2] = 1.0;
    return true;
  };
  for (size_t i = 0; i < ChebyshevCache::kMostSpans + 10; ++i) {
    double v[3];
    ASSERT_TRUE(cache.Evaluate(kVsopMars, source, (static_cast<double>(i) + 0.5) * length, none, v));
    most = std::max(most, cache.Size());
  }
  EXPECT_EQ(most, ChebyshevCache::kMostSpans);
  EXPECT_LT(cache.Size(), ChebyshevCache::kMostSpans);
  // A span whose fit fails (Pluto beyond its theory) sends the caller to the direct path.
  double v[3];
  EXPECT_FALSE(cache.Evaluate(kChebyshevPluto, source, 5.0, [](double, double*) { return false; }, v));
  cache.Clear();
}

}  // namespace
}  // namespace orbitane
