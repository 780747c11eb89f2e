// The general search on functions whose roots and extrema are known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/search.h"

namespace orbitane {
namespace {

constexpr double kPi = std::numbers::pi;

SearchFunction Of(double (*g)(double)) {
  return [g](double t, double& v) {
    v = g(t);
    return EngineStatus::Ok;
  };
}

std::vector<Crossing> Roots(const SearchFunction& f, double begin, double end, SearchSettings s) {
  std::vector<Crossing> roots;
  const SearchOutcome o = FindCrossings(f, begin, end, s, roots);
  EXPECT_EQ(o.status, EngineStatus::Ok);
  EXPECT_FALSE(o.stopped);
  return roots;
}

TEST(Search, RootsOfASineAreFoundOnceEachInOrderWithTheirDirection) {
  // sin t on [0.5, 20]: roots at pi, 2pi ... 6pi, alternately falling and rising.
  const auto roots = Roots(Of([](double t) { return std::sin(t); }), 0.5, 20, {0.7, 1e-12});
  ASSERT_EQ(roots.size(), 6u);
  for (size_t k = 0; k < roots.size(); ++k) {
    EXPECT_NEAR(roots[k].t, (k + 1) * kPi, 1e-11);
    EXPECT_EQ(roots[k].direction, k % 2 == 0 ? -1 : +1);
  }
}

TEST(Search, EventsOnSamplesAndOnTheEndsOfTheRange) {
  // f(t) = t - r has its root exactly on the sample r (samples at begin + k * step).
  struct Case {
    const char* what;
    double root, begin, end, step;
    size_t expected;
  } cases[] = {
      {"on an inner sample", 3.0, 0.0, 10.0, 1.0, 1},
      {"on the first sample (the start of the range)", 0.0, 0.0, 10.0, 1.0, 1},
      {"on the last sample (the end of the range)", 10.0, 0.0, 10.0, 1.0, 1},
      {"between the last regular sample and the end", 9.75, 0.0, 9.8, 1.0, 1},
      {"just before the start", -1e-6, 0.0, 10.0, 1.0, 0},
      {"just after the end", 10.000001, 0.0, 10.0, 1.0, 0},
      {"a range of zero length on the root", 4.0, 4.0, 4.0, 1.0, 1},
      {"a range of zero length off the root", 4.0, 5.0, 5.0, 1.0, 0},
      {"a negative range", 4.0, 6.0, 2.0, 1.0, 0},
  };
  for (const Case& c : cases) {
    for (double sign : {1.0, -1.0}) {
      const double r = c.root;
      const SearchFunction f = [r, sign](double t, double& v) {
        v = sign * (t - r);
        return EngineStatus::Ok;
      };
      const auto roots = Roots(f, c.begin, c.end, {c.step, 1e-9});
      ASSERT_EQ(roots.size(), c.expected) << c.what << " sign " << sign;
      if (c.expected == 1) {
        EXPECT_NEAR(roots[0].t, r, 1e-9) << c.what;
        EXPECT_GE(roots[0].t, c.begin);
        EXPECT_LE(roots[0].t, c.end);
        EXPECT_EQ(roots[0].direction, sign > 0 ? 1 : -1) << c.what;
      }
    }
  }
}

TEST(Search, AZeroTouchedWithoutChangeOfSignIsNoRoot) {
  // (t - 3)^2 touches zero on the sample 3.
  const auto roots = Roots(Of([](double t) { return (t - 3) * (t - 3); }), 0, 10, {1.0, 1e-9});
  EXPECT_TRUE(roots.empty());
}

TEST(Search, AWrappedAngleJumpingAtHalfATurnIsNoRoot) {
  // An angle growing by 1 rad per unit, wrapped: it crosses zero at 2 pi k and jumps from
  // pi to -pi at pi (2k + 1).
  const SearchFunction f = [](double t, double& v) {
    v = WrapAngle(t);
    return EngineStatus::Ok;
  };
  SearchSettings s{0.5, 1e-12};
  s.angular = true;
  const auto roots = Roots(f, 1, 20, s);
  ASSERT_EQ(roots.size(), 3u);
  for (size_t k = 0; k < roots.size(); ++k) EXPECT_NEAR(roots[k].t, 2 * kPi * (k + 1), 1e-11);
  // Without the angular flag the jumps would be taken for roots.
  s.angular = false;
  EXPECT_EQ(Roots(f, 1, 20, s).size(), 6u);
}

TEST(Search, TwoRootsCloserThanTheStepNeedTheCurvatureBound) {
  // (t - 5.3)^2 - 0.01: roots at 5.2 and 5.4, both between the samples 5 and 6.
  const auto g = [](double t) { return (t - 5.3) * (t - 5.3) - 0.01; };
  EXPECT_TRUE(Roots(Of(g), 0, 10, {1.0, 1e-12}).empty()) << "the plain sampling cannot see them";
  SearchSettings s{1.0, 1e-12};
  s.curvatureBound = 2.0;  // |f''| = 2
  const auto roots = Roots(Of(g), 0, 10, s);
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_NEAR(roots[0].t, 5.2, 1e-11);
  EXPECT_NEAR(roots[1].t, 5.4, 1e-11);
  EXPECT_EQ(roots[0].direction, -1);
  EXPECT_EQ(roots[1].direction, 1);
}

TEST(Search, ExtremaThroughTheDerivative) {
  std::vector<Extremum> extrema;
  // cos t on [1, 13]: minima at pi and 3 pi, maximum at 2 pi, 4 pi.
  const SearchOutcome o =
      FindExtrema(Of([](double t) { return std::cos(t); }), 1, 13, 1e-4, {0.5, 1e-10}, extrema);
  ASSERT_EQ(o.status, EngineStatus::Ok);
  ASSERT_EQ(extrema.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(extrema[k].t, (k + 1) * kPi, 1e-8);
    EXPECT_EQ(extrema[k].maximum, k % 2 == 1);
  }
  // An extremum on the start of the range.
  extrema.clear();
  FindExtrema(Of([](double t) { return std::cos(t); }), kPi, 5, 1e-4, {0.5, 1e-10}, extrema);
  ASSERT_EQ(extrema.size(), 1u);
  EXPECT_NEAR(extrema[0].t, kPi, 1e-8);
  EXPECT_FALSE(extrema[0].maximum);
}

TEST(Search, AFailingEvaluationStopsTheSearchWithItsStatus) {
  // Defined up to 7 only, like a theory with a validity limit.
  const SearchFunction f = [](double t, double& v) {
    if (t > 7) return EngineStatus::DateOutOfRange;
    v = std::sin(t);
    return EngineStatus::Ok;
  };
  std::vector<Crossing> roots;
  EXPECT_EQ(FindCrossings(f, 0.5, 10, {0.5, 1e-12}, roots).status, EngineStatus::DateOutOfRange);
  ASSERT_EQ(roots.size(), 2u) << "the roots before the limit stay";
  roots.clear();
  // A range ending on the limit itself is searched whole.
  EXPECT_EQ(FindCrossings(f, 0.5, 7, {0.5, 1e-12}, roots).status, EngineStatus::Ok);
  EXPECT_EQ(roots.size(), 2u);
  std::vector<Extremum> extrema;
  EXPECT_EQ(FindExtrema(f, 0.5, 7, 1e-4, {0.5, 1e-10}, extrema).status, EngineStatus::Ok);
  EXPECT_EQ(extrema.size(), 2u);  // pi/2 and 3pi/2
}

TEST(Search, TheProgressCanStopTheSearch) {
  std::vector<Crossing> roots;
  double last = 0;
  const SearchOutcome o = FindCrossings(Of([](double t) { return std::sin(t); }), 0.5, 100, {0.5, 1e-12}, roots,
                                        [&last](double t) {
                                          last = t;
                                          return t < 10;
                                        });
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.status, EngineStatus::Ok);
  EXPECT_GE(last, 10);
  EXPECT_LT(last, 11);
  EXPECT_EQ(roots.size(), 3u);  // pi, 2pi, 3pi
}

}  // namespace
}  // namespace orbitane
